# shellcheck shell=sh
# Read by the start-up scripts (bench/startup/*.sh, scripts/order-startup-code.sh): a folder of
# their own, $work, holding the user file the program starts with, and an X server on a display
# of their own, so other sessions on the machine are not disturbed. STARTUP_DISPLAY=:NN picks the
# display number; nothing may be running there. On exit the server and, where the script has set
# program_pid, the program under test are ended, and the folder removed.

work=$(mktemp -d)
# The program starts in a folder with a user file, as a user's would; without one it would
# stop at two error boxes.
printf 'Pelnaro\r\n5103\r\n Start-up\r\n' >"$work/user103.txt"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

export DISPLAY="${STARTUP_DISPLAY:-:$((120 + $$ % 500))}"
# Without -noreset the server restarts whenever its last client leaves, refusing the next one.
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
program_pid=""
# The server is waited for, so that a run right after this one finds the display free.
cleanup() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
    fi
    if kill "$xvfb_pid" 2>/dev/null; then
        wait "$xvfb_pid" || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] && xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb could not start on $DISPLAY" >&2; exit 1; }
