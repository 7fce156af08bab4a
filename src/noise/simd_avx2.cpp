// The AVX2 kernels: eight lanes. The packs and horizontal adds of AVX2 work
// within each 128-bit half, so their results are put back in order with a
// cross-half permute. Compiled with -mavx2.
#include "noise/simd_level_list.h"

// Empty where the build does not hold this level (noise/simd_level_list.h).
#if SWELL_HOLDS_AVX2

#include <immintrin.h>

#include "noise/simd_body.h"

namespace swell::simd {
namespace {

struct Avx2 {
    using Vec = __m256i;
    static constexpr int kLanes = 8;

    static Vec load(const std::int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(std::int32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Vec broadcast(std::int32_t v) { return _mm256_set1_epi32(v); }
    static Vec add(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm256_sub_epi32(a, b); }
    template <int n>
    static Vec shl(Vec v) { return _mm256_slli_epi32(v, n); }
    template <int n>
    static Vec sar(Vec v) { return _mm256_srai_epi32(v, n); }

    static Vec rotateIn(Vec v, std::int32_t last) {
        const Vec rotated = _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0));
        return _mm256_blend_epi32(rotated, _mm256_set1_epi32(last), 0x80);
    }

    static Vec blend3(Vec b0, Vec b1, Vec b2, Vec w0, Vec w1, Vec w2) {
        const Vec t0 = sar<15>(_mm256_mullo_epi32(b0, w0));
        const Vec t1 = sar<15>(_mm256_mullo_epi32(b1, w1));
        const Vec t2 = sar<15>(_mm256_mullo_epi32(b2, w2));
        return add(add(t0, t1), t2);
    }

    static void storeInterleaved(std::int32_t* p, Vec a, Vec b) {
        const Vec low = _mm256_unpacklo_epi32(a, b);   // a0 b0 a1 b1 | a4 b4 a5 b5
        const Vec high = _mm256_unpackhi_epi32(a, b);  // a2 b2 a3 b3 | a6 b6 a7 b7
        store(p, _mm256_permute2x128_si256(low, high, 0x20));
        store(p + 8, _mm256_permute2x128_si256(low, high, 0x31));
    }

    // hadd gives a01 a23 b01 b23 | a45 a67 b45 b67.
    static Vec pairSums(Vec a, Vec b) {
        return _mm256_permute4x64_epi64(_mm256_hadd_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0));
    }

    // The pack gives a0..a3 b0..b3 | a4..a7 b4..b7.
    static void storeTexels(unsigned char* p, Vec a, Vec b) {
        const Vec low = _mm256_set1_epi32(0xFFFF);
        const Vec packed = _mm256_packus_epi32(_mm256_and_si256(a, low), _mm256_and_si256(b, low));
        const Vec ordered = _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0));
        const Vec texels = _mm256_xor_si256(ordered, _mm256_set1_epi16(static_cast<short>(kTexelBias)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), texels);
    }
};

}  // namespace

extern const Kernels kAvx2Kernels = kernelsOf<Avx2>();

}  // namespace swell::simd

#endif  // SWELL_HOLDS_AVX2
