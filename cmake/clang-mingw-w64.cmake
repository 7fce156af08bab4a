# Cross build for Windows with Debian's Clang, on the headers, C and C++
# runtimes and linker of Debian's mingw-w64 GCC toolchain: the same outputs as
# mingw-w64.cmake from a second compiler, for the processor the including
# toolchain file names (SWELL_MINGW_PROCESSOR). As there, the test programs,
# tools and benchmarks use the posix-thread variant's C++ runtime and
# swell.dll the win32-thread one (clang-mingw-win32.sh).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${swell_mingw})
set(CMAKE_CXX_COMPILER_TARGET ${swell_mingw})
set(SWELL_DLL_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/clang-mingw-win32.sh)
# The target's binutils for reading the outputs (Clang would bring LLVM's nm,
# whose demangling of the PE symbols differs).
set(CMAKE_NM ${swell_mingw}-nm)

# GCC's libstdc++ headers and libraries for the target. Clang does not find
# them on its own, and must not fall back on the host's C++ headers.
file(GLOB swell_mingw_gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${swell_mingw}/*-posix)
list(SORT swell_mingw_gcc_dirs)
list(POP_BACK swell_mingw_gcc_dirs swell_mingw_gcc)
if(NOT swell_mingw_gcc)
  message(FATAL_ERROR "no /usr/lib/gcc/${swell_mingw}/*-posix: install the g++-mingw-w64 package of ${SWELL_MINGW_PROCESSOR}")
endif()
set(swell_sysroot /usr/${swell_mingw})
set(CMAKE_C_FLAGS_INIT "--sysroot=${swell_sysroot}")
set(CMAKE_CXX_FLAGS_INIT "--sysroot=${swell_sysroot} -nostdinc++ -isystem ${swell_mingw_gcc}/include/c++ -isystem ${swell_mingw_gcc}/include/c++/${swell_mingw} -isystem ${swell_mingw_gcc}/include/c++/backward")
# The GNU linker of binutils-mingw-w64 (Clang's default for this target), the
# start-up objects and libgcc from GCC's directory, and the thread library in
# one group with libstdc++ and libgcc, which both need it (Clang's own group of
# runtime libraries comes after everything and leaves it out). The compile
# flags above reach the link line too, where Clang need not mention them.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-B${swell_mingw_gcc} -L${swell_mingw_gcc} -Qunused-arguments")
endforeach()
set(CMAKE_CXX_STANDARD_LIBRARIES
  "-Wl,--start-group -lstdc++ -lmingw32 -lgcc -lgcc_eh -lpthread -lmingwex -lmsvcrt -lkernel32 -Wl,--end-group")
