# Cross build for 64-bit Windows (libswell-1.dll, the library for 64-bit
# engines) with Debian's Clang on the mingw-w64 GCC toolchain's headers,
# runtimes and linker (clang-mingw-w64.cmake).
set(SWELL_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/clang-mingw-w64.cmake)
