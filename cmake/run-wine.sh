#!/bin/sh
# Runs a Windows program under Wine with a prefix private to the build tree.
# SWELL_WINEPREFIX overrides the location; the default sits beside the program.
: "${WINEPREFIX:=${SWELL_WINEPREFIX:-$(dirname "$(readlink -f "$1")")/wineprefix}}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
