# The unpacked tar.gz as another engine uses it: the consumer example it
# ships (share/doc/swell/examples/consumer) built out of tree with find_package(swell CONFIG) and, again, with pkg-config alone; both
# must print the golden line (GOLDEN, SWELL_CONSUMER_LINE of cmake/testing.cmake).
# The first four texels are the plug-in's documented values at time 0; all
# eight are those the plug-in's entry points write (tests/capi) and swell.dll
# writes under Wine for the same arguments and clock (host_texels_as_consumer).
#   cmake -DWORK_DIR=... -DNAME=... -DCONSUMER=<unpacked>/share/doc/swell/examples/consumer -DC_COMPILER=cc "-DGOLDEN=..." -P check_consumer.cmake
set(golden "${GOLDEN}")
set(prefix ${WORK_DIR}/unpacked/${NAME})
set(build ${WORK_DIR}/consumer)
file(REMOVE_RECURSE ${build})

include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
require_files(${prefix} "the package"
  bin/swell-preview include/swell/core.h include/swell/version.h lib/pkgconfig/swell.pc
  lib/cmake/swell/swellConfig.cmake lib/cmake/swell/swellConfigVersion.cmake
  lib/cmake/swell/swellTargets.cmake lib/libswell.so lib/libswell.so.1 share/doc/swell/LICENSE
  share/doc/swell/README.md share/doc/swell/examples/consumer/CMakeLists.txt share/doc/swell/examples/consumer/main.c)

function(expect_golden what)
  string(STRIP "${run_output}" line)
  if(NOT line STREQUAL golden)
    message(FATAL_ERROR "${what} printed\n  ${line}\nexpected\n  ${golden}")
  endif()
  message(STATUS "${what}: ${line}")
endfunction()

# find_package(swell CONFIG) against the unpacked prefix.
run_checked(${CMAKE_COMMAND} -S ${CONSUMER} -B ${build}/cmake -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_BUILD_TYPE=Release)
run_checked(${CMAKE_COMMAND} --build ${build}/cmake)
run_checked(${build}/cmake/consumer)
expect_golden("consumer (CMake package)")

# pkg-config alone.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run_checked(${PKG_CONFIG} --cflags --libs swell)
separate_arguments(flags UNIX_COMMAND "${run_output}")
run_checked(${PKG_CONFIG} --modversion swell)
string(STRIP "${run_output}" modversion)
run_checked(${C_COMPILER} -std=c11 -Wall -Wextra -Werror ${CONSUMER}/main.c ${flags} -o ${build}/consumer-pc)
set(ENV{LD_LIBRARY_PATH} ${prefix}/lib)
run_checked(${build}/consumer-pc)
expect_golden("consumer (pkg-config ${modversion})")
