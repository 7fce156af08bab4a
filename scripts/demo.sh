#!/usr/bin/env bash
# Builds swell and its host program, runs swell.dll on a real Direct3D 9
# device (Wine under a virtual X server) as a game would drive it, draws lit
# water from the textures it hands over, and writes the rendered frames and
# images of both textures and of the animation into out/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh

for preset in native windows; do
  echo "=== building: $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

bin=build/windows/bin
out=out/demo
rm -rf "$out"
mkdir -p "$out"

# The Wine prefix of the windows preset's real-device test: one that only
# programs with a display use. Making it the first time takes a while.
export WINEPREFIX="$root/build/wine/win32-display"
xvfb=(xvfb-run -a -s "-screen 0 1024x768x24")
echo "=== preparing Wine ==="
cmake/wine-prefix.sh win32 "$WINEPREFIX"

echo "=== swell.dll on a Direct3D 9 device ==="
log="$out/host.log"
status=0
"${xvfb[@]}" cmake/run-wine.sh "$bin/swell-host.exe" --real --render --out "$out" --time 1000 >"$log" 2>&1 || status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "demo: the host program failed (exit $status); see $log" >&2
  exit "$status"
fi

echo
echo "=== summary ==="
grep -E '^(texture [01]|packed map [01]) .* at time 0( \(library in the host\))?:' "$log" || true
grep -E '^render .*: (detail variance|[0-9.]+ % of the water changed)' "$log" || true
# The cost of NoiseUpdate (both textures, all mip levels), split into the
# time inside the device's LockRect/UnlockRect and the plug-in's own work.
echo "NoiseUpdate per frame (mean of 1000 frames each):"
sed -n 's/^NoiseUpdate on the real device, \(.*\): \([0-9.]*\) us per frame = \([0-9.]*\) us in LockRect\/UnlockRect + \([0-9.]*\) us own work.*/  \1: \2 µs = \3 µs waiting in the device'"'"'s locks + \4 µs own work/p' "$log"
echo "images: texture0.png and texture1.png (16-bit texels of level 0), *_view.png (8-bit, stretched),"
echo "        frame_0..7_raw16.png (raw 16-bit texels of texture 0 every 100 ms: data, not pictures),"
echo "        animation.png (both textures over those 8 moments, stretched to be seen)"
echo "renders (lit water drawn with both textures, 640x360):"
for f in render.png render_0.png render_1.png render_2.png render_3.png; do
  [ -f "$out/$f" ] || { echo "demo: $out/$f was not written" >&2; exit 1; }
done
echo "  $(realpath "$out/render.png")  (after the device reset)"
echo "  $(realpath "$out")/render_0..3.png  (after the warm-up, 433 ms of clock apart)"
realpath "$out"
