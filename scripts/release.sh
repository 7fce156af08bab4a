#!/usr/bin/env bash
# Builds the release packages of the checked-out commit into dist/:
#   dist/swell-<version>-win32.zip          swell.dll (stripped; debug information
#                                           in swell.dll.debug), include/swell.h,
#                                           swell-viewer.exe, example shaders and
#                                           the mesh material, the game developer's
#                                           README, LICENSE, CHANGELOG
#   dist/swell-<version>-linux-x86_64.tar.gz  libswell.so.1 and libswell.a (swell::core,
#                                           swell::core_static), swell/core.h and core.hpp,
#                                           the CMake package, swell.pc, swell-preview,
#                                           the engine programmer's README
#   dist/swell-<version>-win64-lib.zip      libswell for 64-bit Windows engines:
#                                           libswell-1.dll, its import library and
#                                           libswell.a, the headers, the CMake package,
#                                           swell.pc, the Windows engine programmer's
#                                           README, the examples
#   dist/swell-<version>-linux-aarch64.tar.gz  libswell for 64-bit ARM Linux, as the
#                                           x86-64 tar.gz without swell-preview
#   dist/swell-<version>-web.zip            the tuning page: libswell as WebAssembly
#                                           (a SIMD128 and a plain module) and the
#                                           page's files, for any static server
# Each comes from a fresh Release build of its own, without tests, of the
# commit alone: HEAD is exported with `git archive` into build/release-src and
# built there (build/release-src/build/release-*), so changed and untracked
# files of the working tree never reach a package (a tree with changes gets a
# one-line note saying they are left out). Time stamps are the commit's time
# (SOURCE_DATE_EPOCH), entries are in name order with owner 0 and fixed modes,
# and the source folder's path is kept out of the binaries, so the same
# commit gives the same bytes wherever it is checked out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh

commit=$(git rev-parse --verify -q HEAD 2>/dev/null) ||
  { echo "release: $root is not a git checkout with a commit; a release is built from a commit" >&2; exit 1; }
# A package holds regular files of the commit only: a committed symbolic link
# would be followed on the way (the build's copies, cp) and put the builder's
# own file, wherever it lies, into a package. Refused, with its name.
link=$(git ls-tree -r -z --full-tree "$commit" | tr '\0' '\n' | sed -n 's/^120000 blob [0-9a-f]*\t//p' | awk 'NR == 1')
if [ -n "$link" ]; then
  echo "release: commit ${commit:0:12} holds a symbolic link, '$link'; a release packs regular files only" >&2
  exit 1
fi
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "release: the working tree has changes; packing commit ${commit:0:12} without them" >&2
fi
src="$root/build/release-src"
rm -rf "$src"
mkdir -p "$src"
git archive --format=tar "$commit" | tar -x -C "$src"

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct "$commit")}
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(swell VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
jobs=${SWELL_JOBS:-6}

build() {  # name, format, cmake arguments...
  local name=$1 format=$2
  shift 2
  local dir="$src/build/release-$name"
  echo "=== release build: $name ==="
  # The compilers see the exported tree as "." (SWELL_FILE_PREFIX_MAP: one
  # argument, whatever the path holds).
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWELL_TESTS=OFF -DSWELL_BENCH=OFF \
    -DSWELL_FILE_PREFIX_MAP="$src/=./" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
  local package="swell-$version-$name"
  cmake -DBUILD_DIR="$dir" -DWORK_DIR="$dir/package" -DNAME="$package" -DFORMAT="$format" \
    -DPYTHON=python3 -DPACK="$src/scripts/pack.py" -P "$src/packaging/make_package.cmake"
  local ext=zip
  [ "$format" = tgz ] && ext=tar.gz
  cp "$dir/package/$package.$ext" dist/
}

# The page: the wasm build's site folder with the licence and a note on
# serving it (emscripten's links need node's modules: NODE_PATH).
web() {
  local dir="$src/build/release-web"
  echo "=== release build: web ==="
  NODE_PATH=/usr/share/nodejs cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWELL_TESTS=OFF \
    -DSWELL_BENCH=OFF -DSWELL_TOOLS=OFF -DSWELL_FILE_PREFIX_MAP="$src/=./" \
    --toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build "$dir" -j "$jobs" --target swell_web_page >/dev/null
  local package="swell-$version-web"
  local stage="$dir/package/$package"
  rm -rf "$dir/package"
  mkdir -p "$stage"
  # -P: a link in the site reaches pack.py as a link, which a zip refuses.
  cp -P "$dir"/site/* "$src/LICENSE" "$stage/"
  cp "$src/packaging/README-web.md" "$stage/README.md"
  # The mesh material the set-up block's constants belong to.
  mkdir -p "$stage/material"
  cp "$src/examples/water_mesh.fx" "$src/examples/water_tuning.fxh" "$src/examples/water_mesh_vs30.asm" \
    "$src/examples/water_mesh_ps30.asm" "$stage/material/"
  # Its README names only what the zip holds.
  python3 "$src/packaging/check_package_docs.py" "$stage" >/dev/null
  python3 "$src/scripts/pack.py" zip "$stage" "$dir/package/$package.zip"
  cp "$dir/package/$package.zip" dist/
}

mkdir -p dist
build win32 zip --toolchain "$src/cmake/mingw-w64-i686.cmake"
build linux-x86_64 tgz
build win64-lib zip --toolchain "$src/cmake/mingw-w64-x86_64.cmake" -DSWELL_TOOLS=OFF
build linux-aarch64 tgz --toolchain "$src/cmake/aarch64-linux-gnu.cmake" -DSWELL_TOOLS=OFF
web
echo "=== dist (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH) ==="
(cd dist && sha256sum "swell-$version-win32.zip" "swell-$version-linux-x86_64.tar.gz" "swell-$version-win64-lib.zip" \
  "swell-$version-linux-aarch64.tar.gz" "swell-$version-web.zip")
