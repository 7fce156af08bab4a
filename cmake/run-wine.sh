#!/bin/sh
# Runs a Windows program under Wine with a prefix private to the build tree.
# SWELL_WINEPREFIX overrides the location; the default sits beside the program.
: "${WINEPREFIX:=${SWELL_WINEPREFIX:-$(dirname "$(readlink -f "$1")")/wineprefix}}"
export WINEPREFIX
# The plug-in is a 32-bit DLL: every prefix of ours is a 32-bit one unless the
# caller asks for another, so installing 64-bit Wine changes nothing here.
export WINEARCH="${WINEARCH:-win32}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
