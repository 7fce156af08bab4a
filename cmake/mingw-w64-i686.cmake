# Cross build for 32-bit Windows (the plug-in, swell.dll) with Debian's
# mingw-w64 GCC toolchain (mingw-w64.cmake).
set(SWELL_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
