#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables: natively with Google
# Benchmark (the plain path, every vector level this machine runs, libnoise's
# Perlin module and a memset of the bytes a frame writes), libswell's C
# functions (update, seek, and the height, normal and grid of floating
# objects), then the real
# 32-bit swell.dll under Wine (swell-dll-timing.exe, with the height, the
# normal and a 65 x 65 grid refill beside NoiseUpdate), then libswell's update
# natively beside the 64-bit Windows build under Wine (64-bit prefix) and its
# WebAssembly modules in node and in headless Chromium (no ARM figure: under
# qemu a timing means nothing), the update's cost on a real Direct3D 9 device
# (Wine's, on Mesa's software renderer under Xvfb) split into the wait in the
# texture locks and the plug-in's own work, the sizes of what the packages
# ship, and the tuning page's first picture after navigation (5 loads).
# Arguments go to the native benchmark program, e.g. --benchmark_filter=avx2.
#
# Every table also goes into bench/figures.md, with the machine, the commit,
# the date and the load: the one file of measured figures, which the
# documents quote (scripts/figures.py write fills their generated blocks, and
# the test docs_figures fails on a figure they state that it does not hold).
# The file is replaced only when every table was measured. To add a table:
# print it as a Markdown table and pass the output through `add_table NAME
# "what it is"` (or `add_gbench_table` for Google Benchmark JSON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

native=build/bench-native
windows=build/bench-windows
windows64=build/bench-windows64
cmake --preset native -B "$native" -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=ON >/dev/null
cmake --build "$native" --target swell-bench swell-library-timing swell-capi-bench swell-math-bench
cmake --preset wasm >/dev/null
cmake --build --preset wasm --target swell_web_page
# Tests and tools on for the real-device programs (swell-host and the
# viewer), of which only these targets are built.
cmake --preset windows -B "$windows" -DSWELL_TESTS=ON -DSWELL_TOOLS=ON -DSWELL_BENCH=ON >/dev/null
cmake --build "$windows" --target swell swell_stripped swell-dll-timing swell-host swell-viewer
cmake --preset windows64 -B "$windows64" -DSWELL_TESTS=OFF -DSWELL_BENCH=ON >/dev/null
cmake --build "$windows64" --target swell-library-timing

figures=bench/figures.md
draft=$(mktemp "${TMPDIR:-/tmp}/swell-figures.XXXXXX")
trap 'rm -f "$draft"' EXIT
# add_table NAME CAPTION: shows standard input and files its last table.
add_table() {
  local output
  output=$(cat)
  printf '%s\n' "$output"
  { echo; printf '%s\n' "$output" | python3 scripts/figures.py section "$1" "$2"; } >> "$draft"
}
add_gbench_table() {
  { echo; python3 scripts/figures.py gbench "$@"; } >> "$draft"
}

echo "=== machine ==="
machine=$(lscpu | grep -E '^(Model name|CPU\(s\)|Thread\(s\) per core|Core\(s\) per socket):' |
  sed 's/:[[:space:]]*/: /' | paste -sd ';' | sed 's/;/; /g' || true)
echo "$machine"
commit=$(git rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD 2>/dev/null || commit="$commit (with changes not committed)"
{
  echo "# Measured figures"
  echo
  echo "Written by scripts/bench.sh; the documents quote these tables. Single figures vary"
  echo "by up to about 30 % between runs on a shared machine; ratios come from one run."
  echo
  echo "- machine: $machine"
  echo "- commit: $commit"
  echo "- date: $(date -u +%Y-%m-%dT%H:%MZ)"
  echo "- load: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5 and 15-minute load averages at the start)"
} > "$draft"

echo "=== native ==="
"$native/bin/swell-bench" "$@" | add_table native-update \
  "Native (x86-64, Google Benchmark): microseconds per frame, median of 7 randomly interleaved repetitions."

echo "=== libswell through its C functions ==="
"$native/bin/swell-capi-bench" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
  --benchmark_format=json | add_gbench_table capi-update \
  "libswell's C functions (the machine's best level): microseconds per call, median of 7 repetitions."
sed -n '/^## capi-update/,$p' "$draft"

echo "=== the animation's sines and powers ==="
"$native/bin/swell-math-bench" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
  --benchmark_format=json | add_gbench_table math \
  "The 96 blend sines and 32 amplitude powers of one update at 32 octaves: microseconds, median of 7 repetitions." \
  functions
sed -n '/^## math/,$p' "$draft"

echo "=== swell.dll under Wine ==="
cmake/wine-prefix.sh win32 build/wine/win32
dll=$(cmake/run-wine.sh "$windows/bin/swell-dll-timing.exe" | tr -d '\r')
# Its two tables: the update first, then the surface queries.
printf '%s\n' "$dll" | sed '/^The surface (swell.dll)/,$d' | add_table dll-update \
  "The 32-bit swell.dll under Wine (swell-dll-timing.exe): microseconds per frame, median of 31 interleaved rounds."
printf '%s\n' "$dll" | sed -n '/^The surface (swell.dll)/,$p' | add_table dll-surface \
  "The 32-bit swell.dll under Wine (swell-dll-timing.exe): one height, one normal and a 65 x 65 grid refill, median of 31 rounds."

echo "=== libswell's update: native, 64-bit Windows under Wine, node, Chromium (microseconds per update) ==="
# The rows first, then their table. (Kept in a variable rather than passed
# through `tee /dev/stderr`, which would truncate a log file that standard
# error is redirected to.)
wine64() { WINEARCH=win64 cmake/run-wine.sh "$@"; }
cmake/wine-prefix.sh win64 build/wine/win64
rows=$(
  "$native/bin/swell-library-timing"
  wine64 "$windows64/bin/swell-library-timing.exe" | tr -d '\r'
  node --no-experimental-fetch web/tests/bench_node.cjs build/wasm/site
  /usr/bin/python3 web/tests/bench_chromium.py --site build/wasm/site
)
printf '%s\n' "$rows"
printf '%s\n' "$rows" | python3 web/tests/bench_table.py | add_table library-update \
  "libswell's update natively, as a 64-bit Windows DLL under Wine, in node and in headless Chromium: microseconds per update, median batch of 7."

echo "=== NoiseUpdate on a real Direct3D 9 device: Wine 8 on llvmpipe, no Windows driver ==="
# The host program's rows (nothing drawn; the water drawn at 640x360 with
# NoiseUpdate before and after 1 ms, then 3 ms, of game work) and the
# viewer's (960x540, NoiseUpdate at the start of each frame).
xvfb=(xvfb-run -a -s "-screen 0 1024x768x24")
export WINEPREFIX="$PWD/build/wine/win32-display"
cmake/wine-prefix.sh win32 "$WINEPREFIX"
costs=$(
  "${xvfb[@]}" cmake/run-wine.sh "$windows/bin/swell-host.exe" --real --render --time 1000 --out "$windows/real-device" 2>&1
  "${xvfb[@]}" cmake/run-wine.sh "$windows/bin/swell-host.exe" --real --render --time 1000 --work 3000 \
    --out "$windows/real-device" 2>&1 | grep -v 'nothing drawn'
  "${xvfb[@]}" cmake/run-wine.sh "$windows/bin/swell-viewer.exe" --frames 1000 --width 960 --height 540 2>&1
)
unset WINEPREFIX
printf '%s\n' "$costs" | python3 scripts/figures.py costs real-device \
  "NoiseUpdate on a real Direct3D 9 device (Wine 8 on Mesa's llvmpipe under Xvfb, no Windows driver), 8 octaves: microseconds per update, the mean of the frames." \
  "the viewer: 960x540 frames drawn, water and tiles, NoiseUpdate at the start of each frame" >> "$draft.costs"
{ echo; cat "$draft.costs"; } >> "$draft"
cat "$draft.costs"
rm -f "$draft.costs"

echo "=== what the packages ship ==="
{
  echo "| file | bytes | gzipped bytes |"
  echo "|---|---|---|"
  for f in "$windows/packaging/stripped/swell.dll" build/wasm/site/swell-simd.wasm build/wasm/site/swell-plain.wasm; do
    echo "| $(basename "$f") | $(stat -c %s "$f") | $(gzip -9 -n -c "$f" | wc -c) |"
  done
} | add_table sizes "The files as the packages ship them (swell.dll stripped, as in the Win32 zip; the page's modules)."

echo "=== the tuning page: first picture after navigation (headless Chromium, local server) ==="
/usr/bin/python3 web/tests/bench_first_picture.py --site build/wasm/site --loads 5 | add_table first-picture \
  "The tuning page's first picture after navigation (headless Chromium, served on 127.0.0.1): milliseconds from the start of the navigation to the frame after the first drawn one."

mv "$draft" "$figures"
trap - EXIT
echo "=== wrote $figures ==="
