#!/bin/sh
# The symbols of libswell.so and libswell.a.
#  - libswell.so exports the functions of swell 1.0 under SWELL_1, exactly as
#    1.0 did, and the later ones under their own nodes; nothing else.
#  - libswell.a defines no global symbol that a C program (or another C++
#    library) could define too: beside the swell_* functions only C++ names in
#    the swell namespace (vtables and type information included) and what the
#    compiler makes for itself: GCC's and Clang's hidden reference to the C++
#    runtime's personality routine (DW.ref.__gxx_personality_v0, a name no C
#    program can spell) and Clang's weak, hidden __clang_call_terminate (a
#    name reserved to the implementation).
# usage: check_library_symbols.sh <libswell.so> <libswell.a> [<objdump> <nm>]
# (a cross build names its toolchain's objdump and nm)
set -eu
shared=$1
archive=$2
objdump=${3:-objdump}
nm=${4:-nm}
status=0

expected=$( (for f in swell_version swell_create swell_destroy swell_parameter_index swell_parameter_name \
        swell_parameter_kind swell_set_float swell_set_int swell_set_bool swell_set_float_by_name \
        swell_set_int_by_name swell_set_bool_by_name swell_get_float swell_get_int swell_get_bool swell_update \
        swell_read_level swell_height_at; do echo "SWELL_1 $f"; done
    for f in swell_version_number swell_status_text swell_create_seeded swell_time swell_seek swell_height; do
        echo "SWELL_1.1 $f"; done
    for f in swell_parameter_info swell_normal swell_fill_grid; do echo "SWELL_1.2 $f"; done) | LC_ALL=C sort)
# expect_exports WHAT: fails the check unless $exported is $expected.
expect_exports() {
    [ "$exported" = "$expected" ] && return
    echo "$1:" >&2
    printf '%s\n' "$exported" >&2
    echo "expected:" >&2
    printf '%s\n' "$expected" >&2
    status=1
}
if "$objdump" -f "$shared" | grep -q 'file format pei-'; then
    # A Windows DLL (libswell-1.dll): its export table has names and no
    # version nodes, and holds the functions of every node, nothing else.
    exported=$("$objdump" -p "$shared" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        awk '/^\t\[/ { print $NF }' | LC_ALL=C sort)
    expected=$(printf '%s\n' "$expected" | awk '{ print $2 }' | LC_ALL=C sort)
    expect_exports "$shared exports"
else
    exported=$("$objdump" -T "$shared" | awk '$2 == "g" || $3 == "DF" || $4 == ".text" { print $(NF-1), $NF }' |
        grep ' swell_' | LC_ALL=C sort)
    expect_exports "libswell.so exports, by version node"
    # (Local section symbols, which some linkers keep in the dynamic table, are
    # no export.)
    others=$("$objdump" -T "$shared" | awk '$2 != "l" && /\.text|\.data|\.bss|\.rodata/ { print $NF }' | grep -v '^swell_' || true)
    if [ -n "$others" ]; then
        echo "libswell.so exports more than swell_*:" >&2
        printf '%s\n' "$others" >&2
        status=1
    fi
fi

# nm -g --defined-only: "address type name" for each defined global symbol.
defined=$("$nm" -g --defined-only "$archive" | awk 'NF == 3 { print $3 }' | LC_ALL=C sort -u)
if [ -z "$defined" ]; then
    echo "nm found no symbols in $archive" >&2
    exit 1
fi
stray=""
for symbol in $defined; do
    case $symbol in
    swell_*) continue ;;
    DW.ref.__gxx_personality_v0 | __clang_call_terminate) continue ;;
    # mingw-w64's references to data in other objects, which the x86-64
    # compilers make for themselves (a '.' no C name holds).
    .refptr.*) continue ;;
    _Z*)
        # Demangled, a name in the swell namespace reads "swell::..." after an
        # optional "vtable for ", "typeinfo for " and the like.
        if c++filt "$symbol" | grep -Eq '^([a-zA-Z -]+ for )?swell::'; then continue; fi
        # mingw-w64's stdio.h defines its printf family inline for C++, as
        # one shared (COMDAT) copy that every C++ program using it holds alike.
        if c++filt "$symbol" | grep -Eq '^v?s?n?printf\('; then continue; fi ;;
    esac
    stray="$stray $symbol"
done
if [ -n "$stray" ]; then
    echo "libswell.a defines global symbols outside swell_* and the swell namespace:" >&2
    for symbol in $stray; do echo "  $symbol  ($(c++filt "$symbol"))" >&2; done
    status=1
fi
[ $status -eq 0 ] && echo "libswell.so: $(printf '%s\n' "$exported" | wc -l) versioned functions;" \
    "libswell.a: $(printf '%s\n' "$defined" | wc -l) global symbols, all swell_* or in namespace swell"
exit $status
