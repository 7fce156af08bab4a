#!/usr/bin/env bash
# Every test: the native suite, the 32-bit Windows suite under Wine (with the
# DLL on a recording device and on a real Direct3D 9 device), both again built
# with Clang, the native suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the core suite as WebAssembly under node and the
# web page in headless Chromium, one fingerprint from every build, the release
# packages built twice (they must be identical) and once more from a changed
# copy of the tree in a path with a space (the same bytes again), and a bounded
# fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in native windows native-clang windows-clang sanitize; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The library as WebAssembly: the core tests under node, then the tuning page
# in headless Chromium against the native build (libswell and swell-preview).
echo "=== wasm ==="
cmake --preset wasm >/dev/null
cmake --build --preset wasm
ctest --preset wasm
echo "=== web page in Chromium ==="
/usr/bin/python3 web/tests/browser_test.py --site build/wasm/site --native build/native \
  --screenshot build/wasm/page-screenshot.png

# The same fingerprint from GCC and Clang, native and 32-bit Windows, and from
# the WebAssembly build.
echo "=== fingerprint ==="
scripts/fingerprint.sh

# The release packages: built twice from scratch, they must be the same bytes.
echo "=== release packages ==="
first=$(scripts/release.sh | sed -n '/^=== dist/,$p')
second=$(scripts/release.sh | sed -n '/^=== dist/,$p')
echo "$first"
if [ "$first" != "$second" ]; then
  echo "test: two release builds of the same commit differ" >&2
  exit 1
fi
# And once more from a changed copy of the tree in a path with a space.
scripts/release-check.sh "$first"

if [ -x scripts/fuzz.sh ]; then
  echo "=== fuzz ==="
  scripts/fuzz.sh
fi
