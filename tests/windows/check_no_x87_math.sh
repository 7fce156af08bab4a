#!/bin/sh
# Checks the disassembly of swell.dll for what would make the noise depend on
# the x87 unit or on a C library's math:
#  - no x87 transcendental, remainder or rounding instruction anywhere (fsin,
#    fcos, fsincos, fptan, fpatan, fyl2x, fyl2xp1, f2xm1, fscale, fprem,
#    fprem1, frndint);
#  - none of the C library's math functions linked in (sin, cos, tan, pow,
#    exp, log, fmod, modf, floor, ceil and their relatives);
#  - in the library's own functions no x87 instruction beyond loads, stores,
#    exchanges and sign changes (the 32-bit calling convention returns
#    doubles on the x87 stack; those moves are exact), except in the
#    floating-point guard, which sets the x87 control word on purpose.
# usage: check_no_x87_math.sh <objdump> <swell.dll>
set -eu
objdump=$1
dll=$2

disassembly=$("$objdump" -d -C "$dll")
status=0

# Each instruction line as "<function>|<mnemonic>".
pairs=$(printf '%s\n' "$disassembly" | awk -F'\t' '
    /^[0-9a-f]+ <.*>:$/ { fn = $0; sub(/^[0-9a-f]+ </, "", fn); sub(/>:$/, "", fn); next }
    NF >= 3 { split($3, w, " "); if (w[1] ~ /^f[a-z0-9]*$/) print fn "|" w[1] }')

if [ -z "$(printf '%s\n' "$disassembly" | grep -m1 'swell::')" ]; then
    echo "no swell:: functions in the disassembly; nothing to check" >&2
    exit 1
fi

forbidden=$(printf '%s\n' "$pairs" |
    grep -E '\|(fsin|fcos|fsincos|fptan|fpatan|fyl2x|fyl2xp1|f2xm1|fscale|fprem|fprem1|frndint)$' || true)
if [ -n "$forbidden" ]; then
    echo "x87 transcendental or rounding instructions in the DLL:" >&2
    printf '%s\n' "$forbidden" | sort -u | head -20 >&2
    status=1
fi

math=$(printf '%s\n' "$disassembly" |
    grep -E '^[0-9a-f]+ <_*(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|pow|exp|exp2|expm1|log|log2|log10|log1p|fmod|modf|remainder|floor|ceil|trunc|round|rint|nearbyint|ldexp|frexp|scalbn)[fl]?>:$' || true)
if [ -n "$math" ]; then
    echo "C library math functions in the DLL:" >&2
    printf '%s\n' "$math" >&2
    status=1
fi

own=$(printf '%s\n' "$pairs" | grep '^swell::' |
    grep -v -E '^swell::(readX87Control|writeX87Control|FpEnvironmentGuard::)' |
    grep -v -E '\|(fld|flds|fldl|fldt|fld1|fldz|fst|fsts|fstl|fstp|fstps|fstpl|fstpt|fxch|fabs|fchs)$' || true)
if [ -n "$own" ]; then
    echo "x87 arithmetic in the library's own functions:" >&2
    printf '%s\n' "$own" | sort -u | head -20 >&2
    status=1
fi

if [ "$status" -eq 0 ]; then
    echo "no x87 math and no C library math in $(basename "$dll")"
fi
exit "$status"
