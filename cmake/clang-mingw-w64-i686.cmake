# Cross build for 32-bit Windows (the plug-in, swell.dll) with Debian's Clang
# on the mingw-w64 GCC toolchain's headers, runtimes and linker (clang-
# mingw-w64.cmake).
set(SWELL_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/clang-mingw-w64.cmake)
