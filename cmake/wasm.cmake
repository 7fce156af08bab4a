# The library for WebAssembly (emscripten), included from src/CMakeLists.txt
# so that the kernel files keep their per-file flags.
#
# wasm has no CPUID: a page cannot ask the engine which instructions it runs
# before it loads a module, only whether a module validates. So the same
# sources are built twice and the page picks one in JavaScript:
#
#   swell_internals        the SIMD128 build (the wasm preset compiles everything
#                     with -msimd128): wasm SIMD's own kernel table
#                     (noise/simd_wasm128.cpp), which it runs, and the SSE2 and
#                     SSE4.1 tables, emscripten carrying their intrinsics over
#                     to wasm SIMD, beside the plain one; the tests run on it
#                     and hold every table to the plain one
#   swell_internals_plain  no vector instructions at all: the plain table only
#
# AVX2 has no wasm form; its file is in neither.
get_target_property(swell_internals_sources swell_internals SOURCES)
list(FILTER swell_internals_sources EXCLUDE REGEX "simd_avx2\\.cpp$")
set_property(TARGET swell_internals PROPERTY SOURCES ${swell_internals_sources})
# emscripten's SSE headers want the SSE level named as on x86.
set_source_files_properties(noise/simd_sse2.cpp PROPERTIES COMPILE_OPTIONS -msse2)

set(swell_plain_sources ${swell_internals_sources})
list(FILTER swell_plain_sources EXCLUDE REGEX "simd_sse[0-9]*\\.cpp$")
add_library(swell_internals_plain STATIC ${swell_plain_sources})
target_compile_options(swell_internals_plain PUBLIC -mno-simd128)
target_include_directories(swell_internals_plain PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(swell_internals_plain PRIVATE swell_warnings)
