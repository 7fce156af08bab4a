#!/usr/bin/env bash
# Builds swell-fingerprint with GCC and Clang natively and for 32-bit Windows
# (run under Wine), and with emscripten as WebAssembly on the SIMD128 and the
# plain module (run under node), and fails unless every build prints the same
# line. Each build also checks that all of its kernel levels agree. Uses the
# presets' build trees, so after scripts/test.sh's builds only the program is
# linked.
set -euo pipefail
cd "$(dirname "$0")/.."

builds=(native native-clang windows windows-clang wasm wasm-plain)

status=0
first=""
for build in "${builds[@]}"; do
  preset=${build%-plain}
  target=swell-fingerprint${build#"$preset"}
  [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "$target" >/dev/null
  bin="build/$preset/bin"
  case "$build" in
    windows*)
      export SWELL_WINEPREFIX="$PWD/$bin/wineprefix"
      [ -d "$SWELL_WINEPREFIX" ] || cmake/run-wine.sh wineboot -i >/dev/null 2>&1
      line=$(cmake/run-wine.sh "$bin/swell-fingerprint.exe" | tr -d '\r') ;;
    wasm*)
      line=$(node --no-experimental-fetch "$bin/$target.js") ;;
    *)
      line=$("$bin/swell-fingerprint") ;;
  esac
  printf '%-14s %s\n' "$build" "$line"
  if ! [[ "$line" =~ ^fingerprint\ [0-9a-f]{16}$ ]]; then
    echo "fingerprint: $build printed no fingerprint line" >&2
    status=1
  elif [ -z "$first" ]; then
    first=$line
  elif [ "$line" != "$first" ]; then
    echo "fingerprint: $build differs from ${builds[0]}" >&2
    status=1
  fi
done
exit "$status"
