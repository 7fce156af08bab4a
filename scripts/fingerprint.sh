#!/usr/bin/env bash
# Builds swell-fingerprint with GCC and Clang natively, for 32-bit Windows and
# for 64-bit Windows (run under Wine, 32- and 64-bit prefixes), for 64-bit ARM
# Linux (run under qemu-aarch64, once on the plain level and once on NEON),
# and with emscripten as WebAssembly on the SIMD128 and the plain module (run
# under node), and fails unless every build prints the same line. Each build
# also checks that all of its kernel levels agree. Uses the presets' build
# trees, so after scripts/test.sh's builds only the program is linked.
set -euo pipefail
cd "$(dirname "$0")/.."

builds=(native native-clang windows windows-clang windows64 windows64-clang
        linux-aarch64-plain linux-aarch64-neon wasm wasm-plain)

status=0
first=""
for build in "${builds[@]}"; do
  # The preset, the program and the level a name stands for.
  preset=$build target=swell-fingerprint level=()
  case "$build" in
    wasm-plain) preset=wasm target=swell-fingerprint-plain ;;
    linux-aarch64-*) preset=linux-aarch64 level=(--level "${build#linux-aarch64-}") ;;
  esac
  [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "$target" >/dev/null
  bin="build/$preset/bin"
  case "$build" in
    windows*)
      case "$build" in windows64*) export WINEARCH=win64 ;; *) export WINEARCH=win32 ;; esac
      cmake/wine-prefix.sh "$WINEARCH" "build/wine/$WINEARCH"
      line=$(cmake/run-wine.sh "$bin/swell-fingerprint.exe" | tr -d '\r') ;;
    linux-aarch64-*)
      line=$(qemu-aarch64 -L /usr/aarch64-linux-gnu "$bin/swell-fingerprint" "${level[@]}") ;;
    wasm*)
      line=$(node --no-experimental-fetch "$bin/$target.js") ;;
    *)
      line=$("$bin/swell-fingerprint") ;;
  esac
  printf '%-20s %s\n' "$build" "$line"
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
