#!/bin/sh
# Checks the export and import tables of swell.dll with objdump -p:
# exactly the entry points named below, undecorated, the same names as the
# export list file (swell.def) when given, and imports from Windows system
# DLLs only; and with nm, when given, that the DLL holds none of the
# test-support library (the memory device, the oracle, the plug-in's test
# seams) and no winpthreads.
# usage: check_dll_tables.sh <objdump> <swell.dll> [<nm> [<swell.def>]]
set -eu
objdump=$1
dll=$2
nm=${3:-}
def=${4:-}

# The binding, the script's entry points, the device handed over directly,
# and the height, the normal and the displaced grid.
expected=$(LC_ALL=C sort <<'NAMES'
A6_DLLAPI
NoiseDeviceinit
Noiseinit
NoiseUpdate
BmapToNoise
BmapToNoiseUnder
reset_noise
recreate_noise
NoiseUseDevice
NoiseHeightAt
NoiseNormalAt
NoiseGrid
NAMES
)

tables=$("$objdump" -p "$dll")

# The name table follows "[Ordinal/Name Pointer] Table" up to the next blank
# line; each entry ends in the exported name.
exports=$(printf '%s\n' "$tables" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
         on && /^[[:space:]]*$/ { on = 0 }
         on && /\[/ { print $NF }' | LC_ALL=C sort)

imports=$(printf '%s\n' "$tables" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' |
    tr '[:upper:]' '[:lower:]' | LC_ALL=C sort -u)
allowed=$(printf '%s\n' kernel32.dll msvcrt.dll winmm.dll)

status=0
if [ "$exports" != "$expected" ]; then
    echo "exports differ from the entry points:" >&2
    echo "  got:      $(echo $exports)" >&2
    echo "  expected: $(echo $expected)" >&2
    status=1
fi
if [ -n "$def" ]; then
    listed=$(sed -n '/^EXPORTS/,$p' "$def" | sed '1d; s/^[[:space:]]*//; s/[[:space:]].*//; /^$/d; /^;/d' | LC_ALL=C sort)
    if [ "$listed" != "$expected" ]; then
        echo "$def lists other exports:" >&2
        echo "  listed:   $(echo $listed)" >&2
        echo "  expected: $(echo $expected)" >&2
        status=1
    fi
fi
if [ -z "$imports" ]; then
    echo "no import table found" >&2
    status=1
fi
for name in $imports; do
    if ! printf '%s\n' "$allowed" | grep -qx "$name"; then
        echo "unexpected import: $name" >&2
        status=1
    fi
done
if [ -n "$nm" ]; then
    symbols=$("$nm" -C "$dll")
    if ! printf '%s\n' "$symbols" | grep -q 'NoiseGenerator::update'; then
        echo "nm shows none of the library's symbols; nothing to check the test code against" >&2
        status=1
    fi
    # Built with the win32 thread model: no winpthreads inside, which takes a
    # thread-local storage slot at every load and never gives it back.
    winpthreads=$(printf '%s\n' "$symbols" | grep -E ' (_?pthread_|_?__pthread)' || true)
    if [ -n "$winpthreads" ]; then
        echo "winpthreads is linked into the DLL (the posix thread model):" >&2
        printf '%s\n' "$winpthreads" | head -5 >&2
        status=1
    fi
    test_code=$(printf '%s\n' "$symbols" |
        grep -E 'swell::testing::|swell::oracle::|MemoryDevice|g_allocationsBeforeFailure' || true)
    if [ -n "$test_code" ]; then
        echo "test code in the DLL:" >&2
        printf '%s\n' "$test_code" | head -20 >&2
        status=1
    fi
fi
if [ "$status" -eq 0 ]; then
    echo "exports: $(echo $exports)"
    echo "imports: $(echo $imports)"
fi
exit "$status"
