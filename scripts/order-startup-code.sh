#!/bin/sh
# Writes ui/startup-code.ld, the linker script fragment that puts the functions the program runs
# from launch until its window is drawn side by side at the head of its code. Run it after a
# change to what the start-up runs and commit the result; a stale list costs memory, never the
# build (a name no object holds places nothing).
#
#   scripts/order-startup-code.sh [build folder]
#
# Needs valgrind, Xvfb and xdotool. The program runs under callgrind in a folder with a user file
# (as bench/startup/measure_startup.sh starts it) until its window has been shown for a few
# seconds; each function callgrind saw run in the program's own code is looked up in the objects
# the program is linked from, and the section that holds it goes into the list. STARTUP_DISPLAY=:NN
# runs it on that display number; nothing may be running there.
set -eu
# One collation for sorting, joining and the list written, whoever runs it.
export LC_ALL=C
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
program="$build/ui/pelnaro"
output=ui/startup-code.ld
[ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
for tool in valgrind Xvfb xdotool objdump; do
    command -v "$tool" >/dev/null || { echo "this script needs $tool" >&2; exit 1; }
done

# shellcheck source=bench/startup/startup_display.sh
. bench/startup/startup_display.sh

# Unmangled names are what the objects' symbol tables hold. A child the program forks writes a
# file of its own.
(cd "$work" && exec valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/calls.%p" \
    "$program" >"$work/valgrind.log" 2>&1) &
program_pid=$!
# A few seconds after the window shows, its first paint and a tick of its timer are done.
timeout 120 xdotool search --sync --onlyvisible --name Pelnaro >/dev/null ||
    { echo "the program showed no window; see its log:" >&2; cat "$work/valgrind.log" >&2; exit 1; }
sleep 4
kill -TERM "$program_pid"
wait "$program_pid" 2>/dev/null || true
calls="$work/calls.$program_pid"
program_pid=""

# Callgrind names an object or a function the first time as "(id) name" and later by "(id)"
# alone; objects and functions count their ids apart.
awk -v program="$program" '
    function name(kind, text) {
        if (!match(text, /^\([0-9]+\)/)) return text
        id = kind SUBSEP substr(text, 2, RLENGTH - 2)
        if (RLENGTH < length(text)) names[id] = substr(text, RLENGTH + 2)
        return names[id]
    }
    /^ob=/ { object = name("object", substr($0, 4)); next }
    /^cob=/ { name("object", substr($0, 5)); next }
    /^cfn=/ { name("function", substr($0, 5)); next }
    /^fn=/ {
        function_name = name("function", substr($0, 4))
        # A recursive call is named again with its depth behind a quote.
        sub(/\047[0-9]+$/, "", function_name)
        if (object == program) print function_name
    }
' "$calls" | sort -u >"$work/functions"
[ -s "$work/functions" ] ||
    { echo "callgrind saw nothing of the program run; see its log:" >&2; cat "$work/valgrind.log" >&2; exit 1; }

# Each function symbol of the program's objects with the section that holds it.
objects=$(find "$build/ui" "$build/drill" "$build/deck" "$build/core" -name '*.a' -o \
    -path '*/pelnaro.dir/*.o')
# shellcheck disable=SC2086 # the object list is meant to split into words
objdump -t $objects | awk -F '\t' '$1 ~ / F \.text/ {
    count = split($1, left, " "); words = split($2, right, " ")
    print right[words], left[count]
}' | sort -u >"$work/sections"

join "$work/functions" "$work/sections" | awk '{ print "    *(" $2 ")" }' | sort -u >"$work/list"
{
    echo "/* The code section of the program, written by scripts/order-startup-code.sh. It opens"
    echo "   with the functions the program runs from launch until its window is drawn: side by"
    echo "   side they fill two or three of the 64 kB blocks the kernel maps around every page a"
    echo "   program touches, instead of six or seven. */"
    echo "SECTIONS"
    echo "{"
    echo "  .text :"
    echo "  {"
    cat "$work/list"
    echo "    /* The C library's start code, which runs before main. */"
    echo "    *crt*.o(.text)"
    echo "    /* The rest as the linker's own script places it. All the code stays in this one"
    echo "       section, which leaves the linker's own one empty, and so it is dropped: tools"
    echo "       such as valgrind read one code section only. */"
    echo "    *(.text.unlikely .text.*_unlikely .text.unlikely.*)"
    echo "    *(.text.exit .text.exit.*)"
    echo "    *(.text.startup .text.startup.*)"
    echo "    *(.text.hot .text.hot.*)"
    echo "    *(SORT(.text.sorted.*))"
    echo "    *(.text .stub .text.* .gnu.linkonce.t.*)"
    echo "    *(.gnu.warning)"
    echo "  }"
    echo "}"
    echo "INSERT BEFORE .text;"
} >"$output"
echo "$(wc -l <"$work/list") start-up functions in $output"
