#!/bin/sh
# Runs a command beside a private sound server whose only output is a null sink, so that speech
# plays to its end on a machine without a sound card or a desktop's sound server. Without
# pulseaudio the command runs as it is.
set -u
dir=$(mktemp -d)
server=""
if command -v pulseaudio >/dev/null 2>&1; then
    HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" pulseaudio -n --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --load=module-null-sink \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
        >"$dir/server.log" 2>&1 &
    server=$!
    for _ in $(seq 50); do
        [ -S "$dir/native" ] && break
        sleep 0.1
    done
    export PULSE_SERVER="unix:$dir/native"
fi
"$@"
status=$?
if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
fi
rm -rf "$dir"
exit $status
