# Cross build for Windows with Debian's mingw-w64 toolchain, for the processor
# that the including toolchain file names as SWELL_MINGW_PROCESSOR (i686: the
# 32-bit plug-in; x86_64: the 64-bit library).
# The posix-thread variant builds the test programs, tools and benchmarks,
# because it provides std::thread. swell.dll is compiled and linked by the
# win32-thread variant (SWELL_DLL_CXX_COMPILER, src/CMakeLists.txt): the posix
# runtime's winpthreads takes a thread-local storage slot at every load that
# it never frees, and ends the host process when none is free. Everything is
# linked statically so the outputs import only Windows system DLLs.
set(swell_mingw ${SWELL_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SWELL_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${swell_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${swell_mingw}-g++-posix)
set(SWELL_DLL_CXX_COMPILER ${swell_mingw}-g++-win32)
set(CMAKE_RC_COMPILER ${swell_mingw}-windres)
set(CMAKE_OBJDUMP ${swell_mingw}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${swell_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
