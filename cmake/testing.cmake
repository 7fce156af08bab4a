# GoogleTest: Debian's prebuilt library natively, and for the cross builds the
# sources that Debian's googletest package installs.
if(CMAKE_CROSSCOMPILING)
  if(EMSCRIPTEN)
    # No threads in these modules (the tests that need them skip).
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  else()
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# The first texels of row 0 of texture 0's level 0 for size 128, 8 octaves,
# falloff 0.5, speed 0 and multiplier 1.0, made at clock 0 and updated once at
# clock 16. examples/consumer prints them from the native library
# (packaging/) and swell-host --texels from swell.dll under Wine
# (tests/host/), so the two builds are held to the same texels.
set(SWELL_CONSUMER_LINE "texture 0 row 0: 30844 30331 30116 30354 30209 30322 30671 30658")

# swell_add_test(name sources... LIBS libs...)
# Natively every test case becomes a ctest entry; under Wine each program runs
# as one entry, since every start of a Windows program costs a Wine start-up.
function(swell_add_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main swell_warnings)
  if(EMSCRIPTEN)
    # Under node (the preset's emulator): the host's files as they are (the
    # fuzz replay reads the source tree), room to grow, and main's exit code.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  endif()
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
