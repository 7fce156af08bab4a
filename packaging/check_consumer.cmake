# The unpacked tar.gz as another engine uses it: the 1.0 program of the
# consumer example it ships (share/doc/swell/examples/consumer), unchanged,
# built out of tree with find_package(swell CONFIG) and with pkg-config alone,
# each against libswell.so.1 and against libswell.a; every build must print
# the golden line (GOLDEN, SWELL_CONSUMER_LINE of cmake/testing.cmake), a
# static one must not depend on libswell.so and run without it, a shared one
# must bind only the functions of 1.0 (symbol version SWELL_1). Then the C++
# example of swell/core.hpp it ships (examples/replay, REPLAY, C++11 without
# exceptions) both ways, and the C header in strict C89.
# The first four texels are the plug-in's documented values at time 0; all
# eight are those the plug-in's entry points write (tests/capi) and swell.dll
# writes under Wine for the same arguments and clock (host_texels_as_consumer).
# A cross build (TOOLCHAIN, its CMake toolchain file) builds the programs with
# its compilers and runs them with EMULATOR (a ;-list); the CMake builds then
# find the package through swell_DIR, as a cross build's find_package looks
# below the toolchain's root otherwise. PREVIEW says whether the package
# holds swell-preview (the ARM one has none).
# The Windows zip (WINDOWS=1) is used as its README shows: the mingw-w64
# compilers, CMake told only the system's name, the CMake builds linked with
# -static (so that they carry their C and C++ runtimes), run under Wine (EMULATOR)
# with the package's bin/ on WINEPATH for libswell-1.dll, and its imports read
# with OBJDUMP -p: a program linked with libswell.a imports no libswell, and
# neither the programs nor libswell-1.dll import anything but Windows' own.
#   cmake -DWORK_DIR=... -DNAME=... -DCONSUMER=<unpacked>/share/doc/swell/examples/consumer
#         -DREPLAY=<unpacked>/share/doc/swell/examples/replay -DC_COMPILER=cc -DCXX_COMPILER=c++
#         [-DTOOLCHAIN=... -DEMULATOR=... -DREADELF=...] [-DWINDOWS=1 -DOBJDUMP=...]
#         -DPREVIEW=1 "-DGOLDEN=..." -P check_consumer.cmake
set(golden "${GOLDEN}")
set(prefix ${WORK_DIR}/unpacked/${NAME})
set(build ${WORK_DIR}/consumer)
file(REMOVE_RECURSE ${build})

include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
if(PREVIEW)
  require_files(${prefix} "the package" bin/swell-preview)
endif()
if(WINDOWS)
  set(docs .)
  set(exe .exe)
  require_files(${prefix} "the zip" bin/libswell-1.dll lib/libswell.dll.a)
else()
  set(docs share/doc/swell)
  set(exe "")
  require_files(${prefix} "the package" lib/libswell.so lib/libswell.so.1)
endif()
require_files(${prefix} "the package"
  include/swell/core.h include/swell/version.h lib/pkgconfig/swell.pc
  lib/cmake/swell/swellConfig.cmake lib/cmake/swell/swellConfigVersion.cmake
  lib/cmake/swell/swellTargets.cmake lib/libswell.a include/swell/core.hpp
  ${docs}/LICENSE ${docs}/README.md ${docs}/examples/consumer/CMakeLists.txt
  ${docs}/examples/consumer/main.c ${docs}/examples/replay/CMakeLists.txt
  ${docs}/examples/replay/main.cpp)

function(expect_golden what)
  string(STRIP "${run_output}" line)
  if(NOT line STREQUAL golden)
    message(FATAL_ERROR "${what} printed\n  ${line}\nexpected\n  ${golden}")
  endif()
  message(STATUS "${what}: ${line}")
endfunction()

# The DLLs a Windows program imports, none but Windows' own and (unless it
# links libswell.a) libswell-1.dll.
function(expect_imports program kind)
  run_checked(${OBJDUMP} -p ${program})
  dll_imports("${run_output}" imports)
  set(swell_imported OFF)
  foreach(dll ${imports})
    if(dll STREQUAL "libswell-1.dll")
      set(swell_imported ON)
    elseif(NOT dll MATCHES "^(kernel32|msvcrt|user32|advapi32|winmm|api-ms-win-[a-z0-9-]+)\\.dll$")
      message(FATAL_ERROR "${program} imports ${dll}, which is not Windows' own")
    endif()
  endforeach()
  if(kind STREQUAL "static" AND swell_imported)
    message(FATAL_ERROR "${program}, linked with libswell.a, still imports libswell-1.dll")
  elseif(kind STREQUAL "shared" AND NOT swell_imported)
    message(FATAL_ERROR "${program} does not import libswell-1.dll: ${imports}")
  endif()
endfunction()

# The program's dynamic dependencies and the versions of the swell symbols
# it binds, from readelf.
if(NOT READELF AND NOT WINDOWS)
  find_program(READELF readelf REQUIRED)
endif()
function(expect_linkage program kind)
  if(WINDOWS)
    expect_imports(${program} ${kind})
    return()
  endif()
  run_checked(${READELF} --dynamic --dyn-syms -W ${program})
  set(dynamic "${run_output}")
  if(kind STREQUAL "static")
    if(dynamic MATCHES "libswell")
      message(FATAL_ERROR "${program}, linked with libswell.a, still depends on libswell:\n${dynamic}")
    endif()
  else()
    if(NOT dynamic MATCHES "NEEDED[^\n]*libswell\\.so\\.1")
      message(FATAL_ERROR "${program} does not depend on libswell.so.1:\n${dynamic}")
    endif()
    string(REGEX MATCHALL "swell_[a-z_]+@[A-Z0-9_.]+" bound "${dynamic}")
    foreach(symbol ${bound})
      if(NOT symbol MATCHES "@SWELL_1$")
        message(FATAL_ERROR "${program} binds ${symbol}: the 1.0 program must bind only SWELL_1")
      endif()
    endforeach()
    if(NOT bound)
      message(FATAL_ERROR "${program} binds no versioned swell symbol:\n${dynamic}")
    endif()
  endif()
endfunction()

# Runs `program` with the unpacked library on the loader's path (shared) or
# with no path and no libswell.so anywhere the loader looks (static).
function(run_consumer program kind)
  if(kind STREQUAL "shared")
    set(ENV{LD_LIBRARY_PATH} ${prefix}/lib)
    set(ENV{WINEPATH} ${prefix}/bin)
  else()
    unset(ENV{LD_LIBRARY_PATH})
    unset(ENV{WINEPATH})
  endif()
  run_checked(${EMULATOR} ${program})
  set(run_output "${run_output}" PARENT_SCOPE)
endfunction()

set(find_swell -DCMAKE_PREFIX_PATH=${prefix})
if(WINDOWS)
  set(find_swell -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_EXE_LINKER_FLAGS=-static)
  expect_imports(${prefix}/bin/libswell-1.dll none)
  check_version_resource(${prefix} bin/libswell-1.dll "FileVersion=${VERSION}" "ProductVersion=${VERSION}"
    "ProductName=swell" "OriginalFilename=libswell-1.dll" "LegalCopyright=${COPYRIGHT}")
elseif(TOOLCHAIN)
  set(find_swell -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -Dswell_DIR=${prefix}/lib/cmake/swell)
endif()
foreach(kind shared static)
  # find_package(swell CONFIG) against the unpacked prefix: swell::core or
  # swell::core_static.
  if(kind STREQUAL "static")
    set(link_static ON)
  else()
    set(link_static OFF)
  endif()
  run_checked(${CMAKE_COMMAND} -S ${CONSUMER} -B ${build}/cmake-${kind} ${find_swell}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_BUILD_TYPE=Release -DSWELL_LINK_STATIC=${link_static})
  run_checked(${CMAKE_COMMAND} --build ${build}/cmake-${kind})
  expect_linkage(${build}/cmake-${kind}/consumer${exe} ${kind})
  run_consumer(${build}/cmake-${kind}/consumer${exe} ${kind})
  expect_golden("consumer (CMake package, ${kind})")

  run_checked(${CMAKE_COMMAND} -S ${REPLAY} -B ${build}/replay-${kind} ${find_swell}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release -DSWELL_LINK_STATIC=${link_static}
    "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic -Werror -fno-exceptions")
  run_checked(${CMAKE_COMMAND} --build ${build}/replay-${kind})
  run_consumer(${build}/replay-${kind}/replay${exe} ${kind})
  string(STRIP "${run_output}" replay_line)
  if(kind STREQUAL "shared")
    set(replay_shared "${replay_line}")
  elseif(NOT replay_line STREQUAL replay_shared)
    message(FATAL_ERROR "replay printed\n  ${replay_line}\nwith libswell.a and\n  ${replay_shared}\nwith libswell.so")
  endif()
  message(STATUS "replay (${kind}): ${replay_line}")
endforeach()

# pkg-config alone: the shared library, and with --static the archive in a
# fully static program.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run_checked(${PKG_CONFIG} --modversion swell)
string(STRIP "${run_output}" modversion)
run_checked(${PKG_CONFIG} --cflags --libs swell)
separate_arguments(flags UNIX_COMMAND "${run_output}")
run_checked(${C_COMPILER} -std=c11 -Wall -Wextra -Werror ${CONSUMER}/main.c ${flags} -o ${build}/consumer-pc${exe})
expect_linkage(${build}/consumer-pc${exe} shared)
run_consumer(${build}/consumer-pc${exe} shared)
expect_golden("consumer (pkg-config ${modversion})")

run_checked(${PKG_CONFIG} --static --cflags --libs swell)
separate_arguments(flags UNIX_COMMAND "${run_output}")
if(NOT flags MATCHES "-lstdc\\+\\+")
  message(FATAL_ERROR "pkg-config --static swell names no C++ runtime: ${flags}")
endif()
run_checked(${C_COMPILER} -static -std=c11 -Wall -Wextra -Werror ${CONSUMER}/main.c ${flags} -o ${build}/consumer-pc-static${exe})
expect_linkage(${build}/consumer-pc-static${exe} static)
run_consumer(${build}/consumer-pc-static${exe} static)
expect_golden("consumer (pkg-config --static ${modversion})")

# The C header compiles as strict C89 (with the C99 stdint.h it includes).
file(WRITE ${build}/c89.c "#include <swell/core.h>\nint main(void) { return swell_version_number() == SWELL_VERSION_NUMBER ? 0 : 1; }\n")
run_checked(${C_COMPILER} -std=c89 -pedantic-errors -Wall -Wextra -Werror -I${prefix}/include ${build}/c89.c
  -L${prefix}/lib -lswell -o ${build}/c89${exe})
run_consumer(${build}/c89${exe} shared)
message(STATUS "swell/core.h compiles as C89")
