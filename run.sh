#!/bin/sh
# Sets everything up, builds, and starts the program in the demo folder, which holds a sample
# deck and a user file.
set -eu
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
cd build/demo
exec ../ui/pelnaro
