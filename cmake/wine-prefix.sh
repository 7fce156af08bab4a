#!/bin/sh
# wine-prefix.sh ARCH PREFIX: makes the Wine prefix PREFIX (ARCH win32 or
# win64) unless it is made already, for the Wine version installed now.
#
# The prefixes of one folder are made one at a time, under a lock in that
# folder. Wine copies its own programs and libraries into every prefix,
# hundreds of megabytes of them; a new prefix's copies are hard-linked to the
# identical ones its siblings hold, so a second prefix of one architecture
# costs a few megabytes. Wine writes these files only when it makes
# or updates a prefix, which happens here, under the lock, and it writes the
# same bytes into every prefix of one Wine version.
set -eu
if [ $# -ne 2 ] || { [ "$1" != win32 ] && [ "$1" != win64 ]; }; then
  echo "usage: wine-prefix.sh win32|win64 PREFIX" >&2
  exit 2
fi
arch=$1 prefix=$2
folder=$(dirname "$prefix")
mkdir -p "$folder"
exec 9>>"$folder/.lock"
flock 9

version=$(wine --version)
ready="$prefix/.swell-prefix"
if [ -f "$ready" ] && [ "$(cat "$ready")" = "$arch $version" ]; then
  exit 0
fi
# A prefix made elsewhere, or one whose making was cut short, is updated in
# place: nothing of it is removed.
WINEPREFIX="$prefix" WINEARCH="$arch" "$(dirname "$0")/run-wine.sh" wineboot -u >/dev/null
WINEPREFIX="$prefix" wineserver -w
printf '%s\n' "$arch $version" >"$ready"

# Only prefixes made here are linked with each other, and of them only Wine's
# own files: its executables, libraries, drivers and type libraries, never a
# registry hive or a setting. The older copy is the one kept, so the prefixes
# made before, which tests may be running in, keep their files; each of the
# new prefix's is replaced by a rename, never missing for a moment.
set -- "$prefix"
for sibling in "$folder"/*/; do
  sibling=${sibling%/}
  if [ "$sibling" != "$prefix" ] && [ -f "$sibling/.swell-prefix" ]; then
    set -- "$@" "$sibling"
  fi
done
if command -v hardlink >/dev/null; then
  hardlink --quiet --content --keep-oldest --include '\.(acm|ax|com|cpl|dll|drv|ds|exe|msstyles|ocx|sys|tlb|vxd)$' "$@"
fi
