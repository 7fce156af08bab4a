// Every instruction-set level, once:
//
//   X(enumerator, value, name, kernel table, compile flag, held, processor check)
//
// The table is defined in simd_<enumerator in lower case>.cpp, which
// src/CMakeLists.txt compiles with the flag (none: the build's baseline) by
// reading this list. `held` says whether this build holds the level's table
// (SWELL_HOLDS_*, below; its file compiles to nothing where it is 0), and the
// check whether this processor runs it (SWELL_CPU_SUPPORTS: the processor
// has the instructions and, for AVX2, the system saves the 256-bit
// registers; on ARM, the system reports Advanced SIMD). A new level is one
// line here and its file; dispatch, the tests and the benchmarks take it from
// this list. Values run from 0 in order.
#pragma once

// The tables a build holds: an x86 build the three x86 ones; a WebAssembly
// build with SIMD128 the two SSE ones (emscripten carries their intrinsics
// over to wasm SIMD; AVX2 it does not) and its own; a 64-bit ARM build the
// NEON one; any other build the plain one alone.
#if defined(__x86_64__) || defined(__i386__)
#define SWELL_HOLDS_SSE 1
#define SWELL_HOLDS_AVX2 1
#define SWELL_HOLDS_WASM128 0
#define SWELL_HOLDS_NEON 0
#elif defined(__wasm_simd128__)
#define SWELL_HOLDS_SSE 1
#define SWELL_HOLDS_AVX2 0
#define SWELL_HOLDS_WASM128 1
#define SWELL_HOLDS_NEON 0
#elif defined(__aarch64__)
#define SWELL_HOLDS_SSE 0
#define SWELL_HOLDS_AVX2 0
#define SWELL_HOLDS_WASM128 0
#define SWELL_HOLDS_NEON 1
#else
#define SWELL_HOLDS_SSE 0
#define SWELL_HOLDS_AVX2 0
#define SWELL_HOLDS_WASM128 0
#define SWELL_HOLDS_NEON 0
#endif

#define SWELL_SIMD_LEVELS(X)                                                                                  \
    X(Plain, 0, "plain", kPlainKernels, "", 1, true)                                                          \
    X(Sse2, 1, "sse2", kSse2Kernels, "", SWELL_HOLDS_SSE, SWELL_CPU_SUPPORTS("sse2"))                         \
    X(Sse41, 2, "sse4.1", kSse41Kernels, "-msse4.1", SWELL_HOLDS_SSE, SWELL_CPU_SUPPORTS("sse4.1"))           \
    X(Avx2, 3, "avx2", kAvx2Kernels, "-mavx2", SWELL_HOLDS_AVX2, SWELL_CPU_SUPPORTS("avx2"))                  \
    X(Wasm128, 4, "wasm128", kWasm128Kernels, "", SWELL_HOLDS_WASM128, SWELL_CPU_SUPPORTS("wasm128"))          \
    X(Neon, 5, "neon", kNeonKernels, "", SWELL_HOLDS_NEON, SWELL_CPU_SUPPORTS("neon"))

// SWELL_SIMD_IF(held, a, b): a where `held` is 1, b where it is 0.
#define SWELL_SIMD_IF(held, a, b) SWELL_SIMD_IF_EXPANDED(held, a, b)
#define SWELL_SIMD_IF_EXPANDED(held, a, b) SWELL_SIMD_IF_##held(a, b)
#define SWELL_SIMD_IF_1(a, b) a
#define SWELL_SIMD_IF_0(a, b) b
