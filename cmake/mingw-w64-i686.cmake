# Cross build for 32-bit Windows with Debian's mingw-w64 toolchain.
# The posix-thread variant builds the test programs, tools and benchmarks,
# because it provides std::thread. swell.dll is compiled and linked by the
# win32-thread variant (SWELL_DLL_CXX_COMPILER, src/CMakeLists.txt): the posix
# runtime's winpthreads takes a thread-local storage slot at every load that
# it never frees, and ends the host process when none is free. Everything is
# linked statically so the outputs import only Windows system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(SWELL_DLL_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_OBJDUMP i686-w64-mingw32-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine, each build tree with a prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-wine.sh)
