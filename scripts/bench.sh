#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables: natively with Google
# Benchmark (the plain path, every vector level this machine runs, libnoise's
# Perlin module and a memset of the bytes a frame writes), then the real
# 32-bit swell.dll under Wine (swell-dll-timing.exe), then libswell's update
# natively beside the 64-bit Windows build under Wine (64-bit prefix) and its
# WebAssembly modules in node and in headless Chromium. (No ARM figure: under
# qemu a timing means nothing.)
# Arguments go to the native benchmark program, e.g. --benchmark_filter=avx2.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

native=build/bench-native
windows=build/bench-windows
windows64=build/bench-windows64
cmake --preset native -B "$native" -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=ON >/dev/null
cmake --build "$native" --target swell-bench swell-library-timing
cmake --preset wasm >/dev/null
cmake --build --preset wasm --target swell_web_page
cmake --preset windows -B "$windows" -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=ON >/dev/null
cmake --build "$windows" --target swell swell-dll-timing
cmake --preset windows64 -B "$windows64" -DSWELL_TESTS=OFF -DSWELL_BENCH=ON >/dev/null
cmake --build "$windows64" --target swell-library-timing

echo "=== machine ==="
lscpu | grep -E '^(Model name|CPU\(s\)|Thread\(s\) per core|Core\(s\) per socket):' || true

echo "=== native ==="
"$native/bin/swell-bench" "$@"

echo "=== swell.dll under Wine ==="
export SWELL_WINEPREFIX="$PWD/$windows/bin/wineprefix"
[ -d "$SWELL_WINEPREFIX" ] || cmake/run-wine.sh wineboot -i >/dev/null 2>&1
cmake/run-wine.sh "$windows/bin/swell-dll-timing.exe"

echo "=== libswell's update: native, 64-bit Windows under Wine, node, Chromium (microseconds per update) ==="
# The rows first, then their table. (Kept in a variable rather than passed
# through `tee /dev/stderr`, which would truncate a log file that standard
# error is redirected to.)
wine64() { SWELL_WINEPREFIX="$PWD/$windows64/bin/wineprefix" WINEARCH=win64 cmake/run-wine.sh "$@"; }
[ -d "$windows64/bin/wineprefix" ] || wine64 wineboot -i >/dev/null 2>&1
rows=$(
  "$native/bin/swell-library-timing"
  wine64 "$windows64/bin/swell-library-timing.exe" | tr -d '\r'
  node --no-experimental-fetch web/tests/bench_node.cjs build/wasm/site
  /usr/bin/python3 web/tests/bench_chromium.py --site build/wasm/site
)
printf '%s\n' "$rows"
printf '%s\n' "$rows" | python3 web/tests/bench_table.py
