#!/usr/bin/env bash
# Every test: the native suite, the 32-bit Windows suite under Wine (with the
# DLL on a recording device and on a real Direct3D 9 device), and the native
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in native windows sanitize; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

if [ -x scripts/fuzz.sh ]; then
  echo "=== fuzz ==="
  scripts/fuzz.sh
fi
