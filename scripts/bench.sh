#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables: natively with Google
# Benchmark (the plain path, every vector level this machine runs, libnoise's
# Perlin module and a memset of the bytes a frame writes), then the real
# 32-bit swell.dll under Wine (swell-dll-timing.exe), then libswell's update
# natively beside its WebAssembly modules in node and in headless Chromium,
# and the tuning page's first picture after navigation (median of 5 loads).
# Arguments go to the native benchmark program, e.g. --benchmark_filter=avx2.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

native=build/bench-native
windows=build/bench-windows
cmake --preset native -B "$native" -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=ON >/dev/null
cmake --build "$native" --target swell-bench swell-library-timing
cmake --preset wasm >/dev/null
cmake --build --preset wasm --target swell_web_page
cmake --preset windows -B "$windows" -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=ON >/dev/null
cmake --build "$windows" --target swell swell-dll-timing

echo "=== machine ==="
lscpu | grep -E '^(Model name|CPU\(s\)|Thread\(s\) per core|Core\(s\) per socket):' || true

echo "=== native ==="
"$native/bin/swell-bench" "$@"

echo "=== swell.dll under Wine ==="
export SWELL_WINEPREFIX="$PWD/$windows/bin/wineprefix"
[ -d "$SWELL_WINEPREFIX" ] || cmake/run-wine.sh wineboot -i >/dev/null 2>&1
cmake/run-wine.sh "$windows/bin/swell-dll-timing.exe"

echo "=== libswell's update: native, node, Chromium (microseconds per update) ==="
# The rows first, then their table. (Kept in a variable rather than passed
# through `tee /dev/stderr`, which would truncate a log file that standard
# error is redirected to.)
rows=$(
  "$native/bin/swell-library-timing"
  node --no-experimental-fetch web/tests/bench_node.cjs build/wasm/site
  /usr/bin/python3 web/tests/bench_chromium.py --site build/wasm/site
)
printf '%s\n' "$rows"
printf '%s\n' "$rows" | python3 web/tests/bench_table.py

echo "=== the tuning page: first picture after navigation (headless Chromium, local server) ==="
/usr/bin/python3 web/tests/bench_first_picture.py --site build/wasm/site --loads 5
