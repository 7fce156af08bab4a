// The plain kernels: every cell on its own, in scalar code, for any level
// side. The plain level runs them everywhere, and the vector levels for the
// levels too small for a vector row.
#include <cstring>

#include "noise/animation_shared.h"
#include "noise/fixed_point.h"
#include "noise/simd_kernels.h"
#include "textures/texel_format.h"

namespace swell::simd {
namespace {

constexpr int kLevel1Side = kMapSide / 2;

void blendFrame(const std::int32_t* b0, const std::int32_t* b1, const std::int32_t* b2, std::int32_t w0,
                std::int32_t w1, std::int32_t w2, std::int32_t* out) {
    for (int j = 0; j < kFrameCells; ++j) {
        std::int32_t v = wrapMul(w0, b0[j]) >> 15;
        v = wrapAdd(v, wrapMul(w1, b1[j]) >> 15);
        v = wrapAdd(v, wrapMul(w2, b2[j]) >> 15);
        out[j] = v;
    }
}

// The low 16 bits of each height plus the bias, byte by byte, so that any
// pitch, even an odd one, is safe.
void encodeLevel(const std::int32_t* heights, int side, unsigned char* texels, std::ptrdiff_t pitch) {
    for (int r = 0; r < side; ++r) {
        unsigned char* row = texels + static_cast<std::ptrdiff_t>(r) * pitch;
        for (int k = 0; k < side; ++k) {
#if defined(SWELL_FUZZ_PLANTED_PLAIN_FAULT)
            // A fault planted for the fuzz harness's own measurement
            // (scripts/fuzz-planted.sh), never in a shipped build: at side
            // 128 and an odd pitch of 357 to 455 bytes, texel (0, 0) is one
            // too high, which the plain run's own checks and its comparison
            // with the vector run see.
            const bool planted = side == 128 && (pitch & 1) != 0 && pitch >= 357 && pitch <= 455 && r == 0 && k == 0;
            const auto texel = static_cast<std::uint16_t>(static_cast<std::uint32_t>(heights[r * side + k]) +
                                                          kTexelBias + (planted ? 1u : 0u));
#else
            const auto texel = static_cast<std::uint16_t>(static_cast<std::uint32_t>(heights[r * side + k]) +
                                                          kTexelBias);
#endif
            std::memcpy(row + 2 * k, &texel, sizeof texel);
        }
    }
}

// floor((a + b + c + d) / 4) of each 2 x 2 block, in two's complement.
void reduceLevel(const std::int32_t* src, int side, std::int32_t* dst) {
    const int stride = 2 * side;
    for (int r = 0; r < side; ++r) {
        const std::int32_t* upper = src + 2 * r * stride;
        const std::int32_t* lower = upper + stride;
        for (int k = 0; k < side; ++k) {
            const std::int32_t sum =
                wrapAdd(wrapAdd(upper[2 * k], upper[2 * k + 1]), wrapAdd(lower[2 * k], lower[2 * k + 1]));
            dst[r * side + k] = sum >> 2;
        }
    }
}

void encodeMap(const std::int32_t* map, unsigned char* texels, std::ptrdiff_t pitch, std::int32_t* level1) {
    if (texels != nullptr) encodeLevel(map, kMapSide, texels, pitch);
    if (level1 != nullptr) reduceLevel(map, kLevel1Side, level1);
}

// Octaves g..g+3 spread by 8, 4, 2 and 1 into the map, cell by cell.
void packMap(const std::int32_t* const frames[4], std::int32_t* map, unsigned char* texels, std::ptrdiff_t pitch,
             std::int32_t* level1, PackScratch&) {
    for (int y = 0; y < kMapSide; ++y) {
        for (int x = 0; x < kMapSide; ++x) {
            std::int32_t p = frames[3][(y & 15) * kFrameSide + (x & 15)];
            p = wrapAdd(p, spreadSample(frames[0], x, y, 3));
            p = wrapAdd(p, spreadSample(frames[1], x, y, 2));
            p = wrapAdd(p, spreadSample(frames[2], x, y, 1));
            map[y * kMapSide + x] = p;
        }
    }
    encodeMap(map, texels, pitch, level1);
}

}  // namespace

extern const Kernels kPlainKernels = {&blendFrame, &packMap, &encodeMap, &encodeLevel, &reduceLevel};

}  // namespace swell::simd
