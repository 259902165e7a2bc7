#!/bin/sh
# Measures, under Xvfb, how long the program takes from launch until its main window is mapped,
# and its peak memory, side by side with the leanest Qt Widgets program (one top-level label)
# and, for information, a bare window with a title and a child label. Each figure is the median
# of several runs, after one warm-up run of each.
#
#   bench/startup/measure_startup.sh [build folder] [runs]
#
# The build folder must hold ui/pelnaro and bench/startup/{leanest_window,bare_window,
# startup_probe}. STARTUP_DISPLAY=:NN runs the measurement on that display number instead of one
# picked from the process id; nothing may be running there.
set -eu

build=$(cd "${1:-build}" && pwd)
runs=${2:-11}
program="$build/ui/pelnaro"
leanest="$build/bench/startup/leanest_window"
bare="$build/bench/startup/bare_window"
probe="$build/bench/startup/startup_probe"
for executable in "$program" "$leanest" "$bare" "$probe"; do
    [ -x "$executable" ] || { echo "missing $executable: build it first" >&2; exit 1; }
done

# shellcheck source=bench/startup/startup_display.sh
. "$(dirname "$0")/startup_display.sh"

median() { sort -n | awk '{ values[NR] = $1 } END { print values[int((NR + 1) / 2)] }'; }

# Warm-up, so libraries and fonts are in the page cache for every measured run.
for executable in "$leanest" "$bare" "$program"; do
    "$probe" "$work" "$executable" >/dev/null
done
# The three take turns, so whatever else the machine does weighs on all alike.
for _ in $(seq "$runs"); do
    "$probe" "$work" "$leanest" >>"$work/leanest"
    "$probe" "$work" "$program" >>"$work/program"
    "$probe" "$work" "$bare" >>"$work/bare"
done

figure() { cut -d' ' -f"$2" "$work/$1" | median; }
printf '%-15s %12s %14s %15s\n' "" "to window" "peak memory" "processor time"
for name in leanest bare program; do
    label=$name
    [ "$name" = leanest ] && label="leanest window"
    [ "$name" = bare ] && label="bare window"
    [ "$name" = program ] && label="pelnaro"
    printf '%-15s %9s ms %11s kB %12s ms\n' "$label" "$(figure "$name" 1)" \
        "$(figure "$name" 2)" "$(figure "$name" 3)"
done
awk -v p="$(figure program 1)" -v l="$(figure leanest 1)" -v b="$(figure bare 1)" \
    -v pc="$(figure program 3)" -v lc="$(figure leanest 3)" \
    -v pk="$(figure program 2)" -v lk="$(figure leanest 2)" 'BEGIN {
    printf "time ratio %.2f against the leanest window (target at most 1.10)\n", p / l
    printf "time ratio %.2f against the bare window, for information\n", p / b
    printf "processor time ratio %.2f against the leanest window\n", pc / lc
    printf "memory above the leanest window %.1f MB (target at most 5)\n", (pk - lk) / 1024
}'
