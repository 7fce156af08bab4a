// Every instruction-set level, once: X(enumerator, value, name, kernel table,
// compile flag, processor check). The table is defined in
// simd_<enumerator in lower case>.cpp, which src/CMakeLists.txt compiles with
// the flag (none: the build's baseline) by reading this list; the check says
// whether this processor runs the level (SWELL_CPU_SUPPORTS: the processor
// has the instructions and, for AVX2, the system saves the 256-bit registers).
// A new level is one line here and its file; dispatch, the tests and the
// benchmarks take it from this list. Values run from 0 in order.
#pragma once

#define SWELL_SIMD_LEVELS(X)                                                            \
    X(Plain, 0, "plain", kPlainKernels, "", true)                                       \
    X(Sse2, 1, "sse2", kSse2Kernels, "", SWELL_CPU_SUPPORTS("sse2"))                    \
    X(Sse41, 2, "sse4.1", kSse41Kernels, "-msse4.1", SWELL_CPU_SUPPORTS("sse4.1"))      \
    X(Avx2, 3, "avx2", kAvx2Kernels, "-mavx2", SWELL_CPU_SUPPORTS("avx2"))
