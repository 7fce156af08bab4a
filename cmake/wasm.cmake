# The library for WebAssembly (emscripten), included from src/CMakeLists.txt
# so that the kernel files keep their per-file flags.
#
# wasm has no CPUID: a page cannot ask the engine which instructions it runs
# before it loads a module, only whether a module validates. So the same
# sources are built twice and the page picks one in JavaScript:
#
#   swell_core        the SIMD128 build (the wasm preset compiles everything
#                     with -msimd128): wasm SIMD's own kernel table
#                     (noise/simd_wasm.cpp), which it runs, and the SSE2 and
#                     SSE4.1 tables, emscripten carrying their intrinsics over
#                     to wasm SIMD, beside the plain one; the tests run on it
#                     and hold every table to the plain one
#   swell_core_plain  no vector instructions at all: the plain table only
#
# AVX2 has no wasm form; its file is in neither.
get_target_property(swell_core_sources swell_core SOURCES)
list(FILTER swell_core_sources EXCLUDE REGEX "simd_avx2\\.cpp$")
set_property(TARGET swell_core PROPERTY SOURCES ${swell_core_sources} noise/simd_wasm.cpp)
# emscripten's SSE headers want the SSE level named as on x86.
set_source_files_properties(noise/simd_sse2.cpp PROPERTIES COMPILE_OPTIONS -msse2)

set(swell_plain_sources ${swell_core_sources})
list(FILTER swell_plain_sources EXCLUDE REGEX "simd_sse[0-9]*\\.cpp$")
add_library(swell_core_plain STATIC ${swell_plain_sources})
target_compile_options(swell_core_plain PUBLIC -mno-simd128)
target_include_directories(swell_core_plain PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(swell_core_plain PRIVATE swell_warnings)
