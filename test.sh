#!/bin/sh
# Sets everything up, builds, and runs every test.
set -eu
cd "$(dirname "$0")"
scripts/setup.sh
scripts/check-deck-layout.sh
scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 600
scripts/sanitize.sh
scripts/fuzz.sh
