# Cross build for 64-bit Windows (libswell-1.dll, the library for 64-bit
# engines) with Debian's mingw-w64 GCC toolchain (mingw-w64.cmake).
set(SWELL_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
