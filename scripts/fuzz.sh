#!/bin/sh
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a bounded time, starting
# from its seed corpus in fuzz/corpus/. A crash, a sanitizer report, a broken promise or a hang
# fails the run; the input that caused it is kept in build-fuzz/artifacts/. What a run learns
# stays in build-fuzz/corpus/, so a later run goes on from there.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
seconds=${PELNARO_FUZZ_SECONDS:-60}
targets="fuzz_line_list fuzz_line_edits fuzz_decimal fuzz_drill fuzz_deck_import fuzz_review_history fuzz_review_caches fuzz_package_import fuzz_deck_merge"

cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELNARO_FUZZ=ON -DPELNARO_GUI=OFF -DPELNARO_BENCH=OFF \
    >/dev/null
# shellcheck disable=SC2086 # the target list is meant to split into words
cmake --build build-fuzz --parallel "$jobs" --target $targets

# The drill target writes its small deck files here, in memory where the system offers it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d /dev/shm/pelnaro-fuzz.XXXXXX)
else
    scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT INT TERM

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p build-fuzz/artifacts build-fuzz/logs
failed=""
for target in $targets; do
    mkdir -p "build-fuzz/corpus/$target"
    log="build-fuzz/logs/$target.log"
    if TMPDIR="$scratch" "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/artifacts/$target-" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz: $target: ${runs:-?} executions in ${seconds} s, no failure"
    else
        echo "fuzz: $target FAILED; the end of its log ($log):" >&2
        tail -n 40 "$log" >&2
        failed="$failed $target"
    fi
done
if [ -n "$failed" ]; then
    echo "fuzz: failed:$failed" >&2
    exit 1
fi
