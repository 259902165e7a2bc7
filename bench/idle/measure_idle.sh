#!/bin/sh
# Measures the CPU time the idle main window takes over a stretch of seconds with card 1 on show,
# once with a normal question and once with a question of one 100 MB line, and prints the ratio
# of the two: a huge card should cost no more than a normal one.
#
#   bench/idle/measure_idle.sh [build folder] [seconds] [megabytes]
set -eu

build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
megabytes=${3:-100}
probe="$build/bench/idle/idle_cpu_probe"
[ -x "$probe" ] || { echo "missing $probe: build it first" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
normal=$("$probe" 0 "$seconds" 2>/dev/null)
huge=$("$probe" "$megabytes" "$seconds" 2>/dev/null)
awk -v normal="$normal" -v huge="$huge" -v seconds="$seconds" -v megabytes="$megabytes" 'BEGIN {
    printf "idle CPU over %d s: %.1f ms with a %d MB card, %.1f ms with a normal card", seconds, huge, megabytes, normal
    if (normal > 0) printf ", ratio %.2f", huge / normal
    printf "\n"
}'
