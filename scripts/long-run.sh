#!/usr/bin/env bash
# Builds the long run without sanitizers (build/long-run) and drives a million
# frames through the entry points, with clock wraps, device resets and second
# initialisations, printing the memory figures at the start and at the end.
# Fails if the resident set grew or a texture leaked.
#
#   scripts/long-run.sh [updates]     (default 1000000; a few minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build/long-run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSWELL_FUZZ=ON -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=OFF >/dev/null
cmake --build "$build" --target swell_long_run
"$build/bin/swell_long_run" "${1:-1000000}"
