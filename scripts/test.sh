#!/usr/bin/env bash
# Every test: the native suite, the 32-bit Windows suite under Wine (with the
# DLL on a recording device and on a real Direct3D 9 device), both again built
# with Clang, the native suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, libswell's suites for 64-bit Windows (GCC and
# Clang, under 64-bit Wine) and for 64-bit ARM Linux (under qemu-aarch64), the
# core suite as WebAssembly under node and the web page in headless Chromium,
# one fingerprint from every build, the release packages built twice (they
# must be identical) and once more from a changed copy of the tree in a path
# with a space (the same bytes again), and a bounded fuzz run.
# Each stage's time is printed as it ends, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# The disk space the run starts with and what its builds take at the end,
# for reading the log of a run that ran out of room.
free_space() { df -Pk build 2>/dev/null | awk 'NR == 2 { printf "%.1f GiB", $4 / 1048576 }'; }
mkdir -p build
echo "=== free disk space where the builds go: $(free_space) ==="

times=()
# stage NAME COMMAND...: runs the command as the stage NAME and notes its time.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name ==="
  "$@"
  local took=$((SECONDS - start))
  times+=("$(printf '%-28s %4d:%02d' "$name" $((took / 60)) $((took % 60)))")
  echo "=== $name: $((took / 60)) min $((took % 60)) s ==="
}

preset_suite() {  # preset
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1"
}

for preset in native windows native-clang windows-clang sanitize windows64 windows64-clang linux-aarch64; do
  stage "$preset" preset_suite "$preset"
done

# The library as WebAssembly: the core tests under node, then the tuning page
# in headless Chromium against the native build (libswell and swell-preview).
stage wasm preset_suite wasm
stage "web page in Chromium" /usr/bin/python3 web/tests/browser_test.py --site build/wasm/site --native build/native \
  --screenshot build/wasm/page-screenshot.png

# The same fingerprint from every build above (their trees: only the program
# is linked again).
stage fingerprint scripts/fingerprint.sh

# The release packages: built twice from scratch, they must be the same bytes.
release_twice() {
  local first second
  first=$(scripts/release.sh | sed -n '/^=== dist/,$p')
  second=$(scripts/release.sh | sed -n '/^=== dist/,$p')
  echo "$first"
  if [ "$first" != "$second" ]; then
    echo "test: two release builds of the same commit differ" >&2
    return 1
  fi
  released=$first
}
released=""
stage "release packages (twice)" release_twice
# And once more from a changed copy of the tree in a path with a space.
stage "release from a changed copy" scripts/release-check.sh "$released"

if [ -x scripts/fuzz.sh ]; then
  stage fuzz scripts/fuzz.sh
fi

echo "=== stage times (min:s) ==="
printf '%s\n' "${times[@]}"
echo "=== the build folder: $(du -sh build | cut -f1), $(free_space) left ==="
