#!/bin/sh
# Measures, under Xvfb, how long the program takes from launch until its main window is mapped,
# and its peak memory, side by side with a bare Qt window with one label. Each figure is the
# median of several runs, after one warm-up run of each.
#
#   bench/startup/measure_startup.sh [build folder] [runs]
#
# The build folder must hold ui/pelnaro and bench/startup/{bare_window,startup_probe}.
set -eu

build=$(cd "${1:-build}" && pwd)
runs=${2:-11}
program="$build/ui/pelnaro"
bare="$build/bench/startup/bare_window"
probe="$build/bench/startup/startup_probe"
for executable in "$program" "$bare" "$probe"; do
    [ -x "$executable" ] || { echo "missing $executable: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
# The program starts in a folder with a user file, as a user's would; without one it would
# stop at two error boxes.
printf 'Pelnaro\r\n5103\r\n Start-up\r\n' >"$work/user103.txt"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# A display of our own, so other sessions on the machine are not disturbed.
display_number=$((120 + $$ % 500))
export DISPLAY=":$display_number"
# Without -noreset the server restarts whenever its last client leaves, refusing the next one.
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
cleanup() {
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$display_number" ] && xdotool getdisplaygeometry >/dev/null 2>&1 &&
        break
    sleep 0.1
done

median() { sort -n | awk '{ values[NR] = $1 } END { print values[int((NR + 1) / 2)] }'; }

# Warm-up, so libraries and fonts are in the page cache for every measured run.
"$probe" "$work" "$bare" >/dev/null
"$probe" "$work" "$program" >/dev/null
# The two take turns, so whatever else the machine does weighs on both alike.
for _ in $(seq "$runs"); do
    "$probe" "$work" "$bare" >>"$work/bare"
    "$probe" "$work" "$program" >>"$work/program"
done

bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare" | median)
program_ms=$(cut -d' ' -f1 "$work/program" | median)
program_kb=$(cut -d' ' -f2 "$work/program" | median)

printf '%-12s %12s %14s\n' "" "to window" "peak memory"
printf '%-12s %9s ms %11s kB\n' "bare window" "$bare_ms" "$bare_kb"
printf '%-12s %9s ms %11s kB\n' "pelnaro" "$program_ms" "$program_kb"
awk -v p="$program_ms" -v b="$bare_ms" -v pk="$program_kb" -v bk="$bare_kb" 'BEGIN {
    printf "time ratio %.2f (target at most 1.20), memory above bare %.1f MB (target at most 10)\n",
        p / b, (pk - bk) / 1024
}'
