#!/bin/sh
# Counts, under Xvfb and callgrind, the instructions the program and the leanest Qt Widgets
# program execute from launch until they ask the X server to map their first window. Unlike the
# times measure_startup.sh takes, the count does not depend on what else the machine is doing.
#
#   bench/startup/count_instructions.sh [build folder]
#
# Needs valgrind. STARTUP_DISPLAY=:NN runs it on that display number.
set -eu

build=$(cd "${1:-build}" && pwd)
command -v valgrind >/dev/null || { echo "count_instructions: needs valgrind" >&2; exit 1; }
program="$build/ui/pelnaro"
leanest="$build/bench/startup/leanest_window"
for executable in "$program" "$leanest"; do
    [ -x "$executable" ] || { echo "missing $executable: build it first" >&2; exit 1; }
done

# shellcheck source=bench/startup/startup_display.sh
. "$(dirname "$0")/startup_display.sh"

# Millions of instructions up to the first map request: callgrind writes a part before every
# call of xcb_map_window, and the first part ends at the first call. A process the program forks
# writes files of its own; the program's are those of the lowest process id.
count() {
    rm -f "$work"/callgrind.*
    (cd "$work" && timeout -s TERM 60 valgrind --tool=callgrind --dump-before=xcb_map_window \
        --callgrind-out-file="$work/callgrind.%p" "$1" >/dev/null 2>&1) || true
    first=$(find "$work" -name 'callgrind.*.1' | sort -t. -k2,2n | head -n 1)
    awk '/^summary:|^totals:/ { printf "%.1f\n", $2 / 1e6; exit }' "$first"
}

lean=$(count "$leanest")
own=$(count "$program")
printf 'leanest window %6s million instructions\npelnaro        %6s million instructions\n' \
    "$lean" "$own"
awk -v o="$own" -v l="$lean" 'BEGIN { printf "ratio %.3f\n", o / l }'
