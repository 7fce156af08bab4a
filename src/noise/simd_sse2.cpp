// The SSE2 kernels: the baseline of both builds. SSE2 has no 32-bit multiply
// that keeps the low half, so the blend multiplies the even and the odd lanes
// to 64 bits (whose low halves are the wrapped products) and interleaves them.
#include "noise/simd_level_list.h"

// Empty where the build does not hold this level (noise/simd_level_list.h).
#if SWELL_HOLDS_SSE

#include <emmintrin.h>

#include "noise/simd_body.h"
#include "noise/simd_sse_lanes.h"

namespace swell::simd {
namespace {

struct Sse2 : SseLanes {
    static Vec rotateIn(Vec v, std::int32_t last) {
        const Vec rotated = _mm_srli_si128(v, 4);
        return _mm_or_si128(rotated, _mm_slli_si128(_mm_cvtsi32_si128(last), 12));
    }

    // Lanes 0 and 2 of the result hold (b * w >> 15) of lanes 0 and 2 of b;
    // lanes 1 and 3 hold nothing of use.
    static Vec evenTerm(Vec b, Vec w) { return _mm_srai_epi32(_mm_mul_epu32(b, w), 15); }
    static Vec oddTerm(Vec b, Vec w) { return _mm_srai_epi32(_mm_mul_epu32(_mm_srli_epi64(b, 32), w), 15); }

    static Vec blend3(Vec b0, Vec b1, Vec b2, Vec w0, Vec w1, Vec w2) {
        const Vec even = add(add(evenTerm(b0, w0), evenTerm(b1, w1)), evenTerm(b2, w2));
        const Vec odd = add(add(oddTerm(b0, w0), oddTerm(b1, w1)), oddTerm(b2, w2));
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(3, 1, 2, 0)),
                                  _mm_shuffle_epi32(odd, _MM_SHUFFLE(3, 1, 2, 0)));
    }

    // The shuffles move bits only; no floating-point arithmetic is done.
    static Vec pairSums(Vec a, Vec b) {
        const __m128 fa = _mm_castsi128_ps(a), fb = _mm_castsi128_ps(b);
        const Vec even = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0)));
        const Vec odd = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1)));
        return _mm_add_epi32(even, odd);
    }

    // The low 16 bits, sign-extended so that the saturating pack keeps them
    // exactly, then the bias.
    static void storeTexels(unsigned char* p, Vec a, Vec b) {
        a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
        b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
        const Vec texels = _mm_xor_si128(_mm_packs_epi32(a, b), _mm_set1_epi16(static_cast<short>(kTexelBias)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), texels);
    }
};

}  // namespace

extern const Kernels kSse2Kernels = kernelsOf<Sse2>();

}  // namespace swell::simd

#endif  // SWELL_HOLDS_SSE
