// The WebAssembly SIMD128 kernels: four lanes with wasm's own instructions
// (wasm_simd128.h): the 32-bit multiply that keeps the low half, lane
// shuffles, and the unsigned 32-to-16-bit narrowing. Compiled with -msimd128,
// in the wasm build only.
#include "noise/simd_level_list.h"

// Empty where the build does not hold this level (noise/simd_level_list.h).
#if SWELL_HOLDS_WASM128

#include <wasm_simd128.h>

#include "noise/simd_body.h"

namespace swell::simd {
namespace {

struct Wasm128 {
    using Vec = v128_t;
    static constexpr int kLanes = 4;

    static Vec load(const std::int32_t* p) { return wasm_v128_load(p); }
    static void store(std::int32_t* p, Vec v) { wasm_v128_store(p, v); }
    static Vec broadcast(std::int32_t v) { return wasm_i32x4_splat(v); }
    static Vec add(Vec a, Vec b) { return wasm_i32x4_add(a, b); }
    static Vec sub(Vec a, Vec b) { return wasm_i32x4_sub(a, b); }
    template <int n>
    static Vec shl(Vec v) { return wasm_i32x4_shl(v, n); }
    template <int n>
    static Vec sar(Vec v) { return wasm_i32x4_shr(v, n); }

    // Lanes 1, 2, 3 of v, then `last`.
    static Vec rotateIn(Vec v, std::int32_t last) {
        return wasm_i32x4_replace_lane(wasm_i32x4_shuffle(v, v, 1, 2, 3, 0), 3, last);
    }

    static Vec blend3(Vec b0, Vec b1, Vec b2, Vec w0, Vec w1, Vec w2) {
        const Vec t0 = sar<15>(wasm_i32x4_mul(b0, w0));
        const Vec t1 = sar<15>(wasm_i32x4_mul(b1, w1));
        const Vec t2 = sar<15>(wasm_i32x4_mul(b2, w2));
        return add(add(t0, t1), t2);
    }

    static void storeInterleaved(std::int32_t* p, Vec a, Vec b) {
        store(p, wasm_i32x4_shuffle(a, b, 0, 4, 1, 5));
        store(p + 4, wasm_i32x4_shuffle(a, b, 2, 6, 3, 7));
    }

    // a0 + a1, a2 + a3, b0 + b1, b2 + b3.
    static Vec pairSums(Vec a, Vec b) {
        return add(wasm_i32x4_shuffle(a, b, 0, 2, 4, 6), wasm_i32x4_shuffle(a, b, 1, 3, 5, 7));
    }

    // The low 16 bits (which the unsigned narrowing keeps exactly once the
    // high ones are cleared), then the bias.
    static void storeTexels(unsigned char* p, Vec a, Vec b) {
        const Vec low = wasm_i32x4_splat(0xFFFF);
        const Vec packed = wasm_u16x8_narrow_i32x4(wasm_v128_and(a, low), wasm_v128_and(b, low));
        wasm_v128_store(p, wasm_v128_xor(packed, wasm_i16x8_splat(static_cast<std::int16_t>(kTexelBias))));
    }
};

}  // namespace

extern const Kernels kWasm128Kernels = kernelsOf<Wasm128>();

}  // namespace swell::simd

#endif  // SWELL_HOLDS_WASM128
