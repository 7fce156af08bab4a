#!/bin/sh
# A compiler launcher that runs another compiler in place of the configured
# one: the build gives it as `use-compiler.sh <compiler>` before the compile or
# link command, whose first word (the configured compiler) is dropped.
# usage: use-compiler.sh <compiler> <configured compiler> <arguments...>
compiler=$1
shift 2
exec "$compiler" "$@"
