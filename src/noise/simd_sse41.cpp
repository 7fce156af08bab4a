// The SSE4.1 kernels: four lanes with the 32-bit multiply that keeps the low
// half (pmulld) and the unsigned 32-to-16-bit pack. Compiled with -msse4.1.
#include "noise/simd_level_list.h"

// Empty where the build does not hold this level (noise/simd_level_list.h).
#if SWELL_HOLDS_SSE

#include <smmintrin.h>

#include "noise/simd_body.h"
#include "noise/simd_sse_lanes.h"

namespace swell::simd {
namespace {

struct Sse41 : SseLanes {
    static Vec rotateIn(Vec v, std::int32_t last) { return _mm_insert_epi32(_mm_srli_si128(v, 4), last, 3); }

    static Vec blend3(Vec b0, Vec b1, Vec b2, Vec w0, Vec w1, Vec w2) {
        const Vec t0 = sar<15>(_mm_mullo_epi32(b0, w0));
        const Vec t1 = sar<15>(_mm_mullo_epi32(b1, w1));
        const Vec t2 = sar<15>(_mm_mullo_epi32(b2, w2));
        return add(add(t0, t1), t2);
    }

    static Vec pairSums(Vec a, Vec b) { return _mm_hadd_epi32(a, b); }

    static void storeTexels(unsigned char* p, Vec a, Vec b) {
        const Vec low = _mm_set1_epi32(0xFFFF);
        const Vec packed = _mm_packus_epi32(_mm_and_si128(a, low), _mm_and_si128(b, low));
        const Vec texels = _mm_xor_si128(packed, _mm_set1_epi16(static_cast<short>(kTexelBias)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), texels);
    }
};

}  // namespace

extern const Kernels kSse41Kernels = kernelsOf<Sse41>();

}  // namespace swell::simd

#endif  // SWELL_HOLDS_SSE
