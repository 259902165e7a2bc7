#!/bin/sh
# Measures, under Xvfb, how long the program takes from launch until its main window is mapped,
# and its peak memory, side by side with a bare Qt window with one label. Each figure is the
# median of several runs, after one warm-up run.
#
#   bench/startup/measure_startup.sh [build folder] [runs]
#
# The build folder must hold ui/pelnaro and bench/startup/bare_window.
set -eu

build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
program="$build/ui/pelnaro"
bare="$build/bench/startup/bare_window"
for executable in "$program" "$bare"; do
    [ -x "$executable" ] || { echo "missing $executable: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
# The program starts in a folder with a user file, as a user's would; without one it would
# stop at two error boxes.
printf 'Pelnaro\r\n5103\r\n Start-up\r\n' >"$work/user103.txt"

# A display of our own, so other sessions on the machine are not disturbed.
display_number=$((120 + $$ % 500))
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
cleanup() {
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break || sleep 0.1
done
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

wait_until_mapped() {
    until xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1; do :; done
}

# Milliseconds from launch to a mapped window.
time_to_window() {
    start=$(now_ms)
    (cd "$work" && exec "$1") >/dev/null 2>&1 &
    pid=$!
    wait_until_mapped "$pid"
    end=$(now_ms)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo $((end - start))
}

# Peak resident memory in kB, once the window has been mapped and painted.
peak_memory() {
    (cd "$work" && exec /usr/bin/time -f %M -o "$work/peak" "$1") >/dev/null 2>&1 &
    time_pid=$!
    child=""
    while [ -z "$child" ]; do
        child=$(cat "/proc/$time_pid/task/$time_pid/children" 2>/dev/null || true)
    done
    wait_until_mapped "$child"
    sleep 0.5
    kill "$child"
    wait "$time_pid" 2>/dev/null || true
    tail -n 1 "$work/peak"
}

median() { sort -n | awk '{ values[NR] = $1 } END { print values[int((NR + 1) / 2)] }'; }

measure() {
    time_to_window "$1" >/dev/null # warm-up: libraries and fonts into the page cache
    times=""
    memories=""
    for _ in $(seq "$runs"); do
        times="$times $(time_to_window "$1")"
        memories="$memories $(peak_memory "$1")"
    done
    echo "$(echo $times | tr ' ' '\n' | median) $(echo $memories | tr ' ' '\n' | median)"
}

set -- $(measure "$bare")
bare_ms=$1
bare_kb=$2
set -- $(measure "$program")
program_ms=$1
program_kb=$2

printf '%-12s %10s %14s\n' "" "to window" "peak memory"
printf '%-12s %7d ms %11d kB\n' "bare window" "$bare_ms" "$bare_kb"
printf '%-12s %7d ms %11d kB\n' "pelnaro" "$program_ms" "$program_kb"
awk -v p="$program_ms" -v b="$bare_ms" -v pk="$program_kb" -v bk="$bare_kb" 'BEGIN {
    printf "time ratio %.2f (target at most 1.20), memory above bare %.1f MB (target at most 10)\n",
        p / b, (pk - bk) / 1024
}'
