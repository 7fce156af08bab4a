// The NEON (Advanced SIMD) kernels of 64-bit ARM: four lanes with the 32-bit
// multiply that keeps the low half, the interleaving store (st2), the pairwise
// add and the narrowing that keeps the low 16 bits of each lane. Advanced SIMD
// is part of the ARMv8-A baseline, so this file needs no flag of its own.
#include "noise/simd_level_list.h"

// Empty where the build does not hold this level (noise/simd_level_list.h).
#if SWELL_HOLDS_NEON

#include <arm_neon.h>

#include "noise/simd_body.h"

namespace swell::simd {
namespace {

struct Neon {
    using Vec = int32x4_t;
    static constexpr int kLanes = 4;

    static Vec load(const std::int32_t* p) { return vld1q_s32(p); }
    static void store(std::int32_t* p, Vec v) { vst1q_s32(p, v); }
    static Vec broadcast(std::int32_t v) { return vdupq_n_s32(v); }
    // NEON's integer lanes wrap; no signed overflow reaches C++.
    static Vec add(Vec a, Vec b) { return vaddq_s32(a, b); }
    static Vec sub(Vec a, Vec b) { return vsubq_s32(a, b); }
    template <int n>
    static Vec shl(Vec v) { return vshlq_n_s32(v, n); }
    template <int n>
    static Vec sar(Vec v) { return vshrq_n_s32(v, n); }

    // Lanes 1, 2, 3 of v, then `last`.
    static Vec rotateIn(Vec v, std::int32_t last) { return vsetq_lane_s32(last, vextq_s32(v, v, 1), 3); }

    static Vec blend3(Vec b0, Vec b1, Vec b2, Vec w0, Vec w1, Vec w2) {
        const Vec t0 = sar<15>(vmulq_s32(b0, w0));
        const Vec t1 = sar<15>(vmulq_s32(b1, w1));
        const Vec t2 = sar<15>(vmulq_s32(b2, w2));
        return add(add(t0, t1), t2);
    }

    // a0 b0 a1 b1 a2 b2 a3 b3.
    static void storeInterleaved(std::int32_t* p, Vec a, Vec b) { vst2q_s32(p, (int32x4x2_t{{a, b}})); }

    // a0 + a1, a2 + a3, b0 + b1, b2 + b3.
    static Vec pairSums(Vec a, Vec b) { return vpaddq_s32(a, b); }

    // The low 16 bits of each lane (the narrowing keeps exactly those), then
    // the bias.
    static void storeTexels(unsigned char* p, Vec a, Vec b) {
        const int16x8_t packed = vcombine_s16(vmovn_s32(a), vmovn_s32(b));
        const int16x8_t texels = veorq_s16(packed, vdupq_n_s16(static_cast<std::int16_t>(kTexelBias)));
        vst1q_u8(p, vreinterpretq_u8_s16(texels));
    }
};

}  // namespace

extern const Kernels kNeonKernels = kernelsOf<Neon>();

}  // namespace swell::simd

#endif  // SWELL_HOLDS_NEON
