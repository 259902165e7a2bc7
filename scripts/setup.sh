#!/bin/sh
# Installs what building, running and testing the program needs on Debian 12, and nothing
# that is already there: a second run finishes in a moment.
set -eu

# qt6-declarative-dev holds the QML integration headers that Qt's speech module includes, which
# its development package fails to pull in; pulseaudio gives the speech test a silent output.
# valgrind counts the start-up's instructions (bench/startup/count_instructions.sh) and lists
# the code it runs (scripts/order-startup-code.sh).
packages="g++ cmake make pkg-config
qt6-base-dev libxkbcommon-dev
libgtest-dev libgmock-dev libbenchmark-dev
libsqlite3-dev libzstd-dev libminizip-dev
libxxhash-dev libglib2.0-dev
clang libclang-rt-14-dev llvm
fonts-ipafont-gothic
desktop-file-utils
xvfb xauth xdotool imagemagick
valgrind
libc-bin file
qt6-translations-l10n
qt6-speech-dev qt6-speech-flite-plugin qt6-speech-speechd-plugin
qt6-declarative-dev pulseaudio
acl attr
lintian appstream"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "setup: these packages are missing and there is no sudo to install them:$missing" >&2
    exit 1
fi
echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# Without recommends: a GTK platform theme would swap Qt's own file dialog for another one.
$sudo apt-get install -y -q --no-install-recommends $missing
