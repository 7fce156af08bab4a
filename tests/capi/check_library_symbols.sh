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
# usage: check_library_symbols.sh <libswell.so> <libswell.a>
set -eu
shared=$1
archive=$2
status=0

exported=$(objdump -T "$shared" | awk '$2 == "g" || $3 == "DF" || $4 == ".text" { print $(NF-1), $NF }' |
    grep ' swell_' | LC_ALL=C sort)
expected=$( (for f in swell_version swell_create swell_destroy swell_parameter_index swell_parameter_name \
        swell_parameter_kind swell_set_float swell_set_int swell_set_bool swell_set_float_by_name \
        swell_set_int_by_name swell_set_bool_by_name swell_get_float swell_get_int swell_get_bool swell_update \
        swell_read_level swell_height_at; do echo "SWELL_1 $f"; done
    for f in swell_version_number swell_status_text swell_create_seeded swell_time swell_seek swell_height; do
        echo "SWELL_1.1 $f"; done
    for f in swell_parameter_info; do echo "SWELL_1.2 $f"; done) | LC_ALL=C sort)
if [ "$exported" != "$expected" ]; then
    echo "libswell.so exports, by version node:" >&2
    printf '%s\n' "$exported" >&2
    echo "expected:" >&2
    printf '%s\n' "$expected" >&2
    status=1
fi
others=$(objdump -T "$shared" | awk '/\.text|\.data|\.bss|\.rodata/ { print $NF }' | grep -v '^swell_' || true)
if [ -n "$others" ]; then
    echo "libswell.so exports more than swell_*:" >&2
    printf '%s\n' "$others" >&2
    status=1
fi

# nm -g --defined-only: "address type name" for each defined global symbol.
defined=$(nm -g --defined-only "$archive" | awk 'NF == 3 { print $3 }' | LC_ALL=C sort -u)
if [ -z "$defined" ]; then
    echo "nm found no symbols in $archive" >&2
    exit 1
fi
stray=""
for symbol in $defined; do
    case $symbol in
    swell_*) continue ;;
    DW.ref.__gxx_personality_v0 | __clang_call_terminate) continue ;;
    _Z*)
        # Demangled, a name in the swell namespace reads "swell::..." after an
        # optional "vtable for ", "typeinfo for " and the like.
        if c++filt "$symbol" | grep -Eq '^([a-zA-Z -]+ for )?swell::'; then continue; fi ;;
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
