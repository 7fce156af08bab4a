#!/bin/sh
# clang++ for what goes into swell.dll and libswell-1.dll in the Clang
# builds for Windows: the
# arguments the build gives for the posix-thread model
# (clang-mingw-w64.cmake), with GCC's posix-thread directory replaced by
# the win32-thread one and without the thread library, as the GCC build
# compiles and links the DLL with its win32-thread compiler.
for arg do
  shift
  case $arg in
    -lpthread) continue ;;
    */lib/gcc/*-w64-mingw32/*-posix*)
      arg=$(printf '%s\n' "$arg" | sed 's|\(/lib/gcc/[^/]*-w64-mingw32/[^/]*\)-posix|\1-win32|g') ;;
  esac
  set -- "$@" "$arg"
done
exec clang++ "$@"
