#!/usr/bin/env bash
# Builds the release packages of the checked-out commit into dist/:
#   dist/swell-<version>-win32.zip          swell.dll (stripped; debug information
#                                           in swell.dll.debug), include/swell.h,
#                                           swell-viewer.exe, example shaders,
#                                           README, LICENSE, CHANGELOG, docs
#   dist/swell-<version>-linux-x86_64.tar.gz  libswell.so.1 and libswell.a (swell::core,
#                                           swell::core_static), swell/core.h and core.hpp,
#                                           the CMake package, swell.pc, swell-preview
# Each comes from a fresh Release build of its own (build/release-*), without
# tests. Time stamps are the commit's time (SOURCE_DATE_EPOCH), entries are in
# name order with owner 0 and fixed modes, and the source folder's path is kept
# out of the binaries, so the same commit gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(swell VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
jobs=${SWELL_JOBS:-6}
# The compilers see the source tree as "." wherever it is checked out.
prefix_map="-ffile-prefix-map=$root/=./"

build() {  # name, format, cmake arguments...
  local name=$1 format=$2
  shift 2
  local dir="$root/build/release-$name"
  echo "=== release build: $name ==="
  rm -rf "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWELL_TESTS=OFF -DSWELL_BENCH=OFF \
    -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
  local package="swell-$version-$name"
  cmake -DBUILD_DIR="$dir" -DWORK_DIR="$dir/package" -DNAME="$package" -DFORMAT="$format" \
    -DPYTHON=python3 -DPACK="$root/scripts/pack.py" -P packaging/make_package.cmake
  local ext=zip
  [ "$format" = tgz ] && ext=tar.gz
  cp "$dir/package/$package.$ext" dist/
}

mkdir -p dist
build win32 zip --toolchain cmake/mingw-w64-i686.cmake
build linux-x86_64 tgz
echo "=== dist (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH) ==="
(cd dist && sha256sum "swell-$version-win32.zip" "swell-$version-linux-x86_64.tar.gz")
