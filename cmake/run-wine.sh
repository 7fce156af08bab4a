#!/bin/sh
# Runs a Windows program under Wine. The prefix is WINEPREFIX if set, else
# SWELL_WINEPREFIX, else the console prefix of the source tree's build folder
# (build/wine/win32 or build/wine/win64), which cmake/wine-prefix.sh makes.
# The plug-in is a 32-bit DLL: every prefix of ours is a 32-bit one unless the
# caller asks for another, so installing 64-bit Wine changes nothing here.
export WINEARCH="${WINEARCH:-win32}"
: "${WINEPREFIX:=${SWELL_WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/wine/$WINEARCH}}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
