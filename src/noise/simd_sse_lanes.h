// The four-lane operations the SSE2 and SSE4.1 kernels share: loads, stores,
// lane-wise integer arithmetic and the interleaving store, all SSE2. Each
// level's trait derives from this and adds what its instruction set does its
// own way. Only for the kernel files: everything here has internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace swell::simd {
namespace {

struct SseLanes {
    using Vec = __m128i;
    static constexpr int kLanes = 4;

    static Vec load(const std::int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(std::int32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static Vec broadcast(std::int32_t v) { return _mm_set1_epi32(v); }
    static Vec add(Vec a, Vec b) { return _mm_add_epi32(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm_sub_epi32(a, b); }
    template <int n>
    static Vec shl(Vec v) { return _mm_slli_epi32(v, n); }
    template <int n>
    static Vec sar(Vec v) { return _mm_srai_epi32(v, n); }

    static void storeInterleaved(std::int32_t* p, Vec a, Vec b) {
        store(p, _mm_unpacklo_epi32(a, b));
        store(p + 4, _mm_unpackhi_epi32(a, b));
    }
};

}  // namespace
}  // namespace swell::simd
