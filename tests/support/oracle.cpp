#include "support/oracle.h"

#include <cstring>

#include "noise/animation_shared.h"
#include "noise/fixed_point.h"
#include "textures/direct3d_texture.h"
#include "textures/texel_format.h"

namespace swell::test::oracle {
namespace {

constexpr int kScratchSide = kMapSide / 2;

std::uint16_t encodeTexel(std::int32_t height) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(height) + kTexelBias);
}

// Writes a side x side block of heights (rows `stride` apart) as texels. The
// copy goes byte-wise so that any pitch, even an odd one, is safe.
void writeLevel(const LevelLock& lock, const std::int32_t* heights, int stride, int side) {
    for (int r = 0; r < side; ++r) {
        unsigned char* row = lock.bits + static_cast<std::ptrdiff_t>(r) * lock.pitch;
        const std::int32_t* source = heights + r * stride;
        for (int k = 0; k < side; ++k) {
            const std::uint16_t texel = encodeTexel(source[k]);
            std::memcpy(row + 2 * k, &texel, sizeof texel);
        }
    }
}

void fillLevel(TextureSink& texture, unsigned level, bool discard, const std::int32_t* heights, int stride,
               int side) {
    LevelLock lock;
    if (!lockLevel(texture, level, discard, side, lock)) return;
    writeLevel(lock, heights, stride, side);
    texture.unlock(level);
}

// floor((a + b + c + d) / 4) in two's complement.
std::int32_t boxReduce(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    const std::uint32_t sum = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) +
                              static_cast<std::uint32_t>(c) + static_cast<std::uint32_t>(d);
    return static_cast<std::int32_t>(sum) >> 2;
}

void fillTexture(TextureSink& texture, const std::int32_t* map) {
    fillLevel(texture, 0, true, map, kMapSide, kMapSide);

    unsigned levels = texture.levelCount();
    if (levels > kMaxLevels) levels = kMaxLevels;
    if (levels < 2) return;

    // Level 1 from the map, then each level in place in the corner of the one
    // above. The reduction goes on when a lock is refused, so a lost level
    // never spoils the levels below it.
    std::int32_t scratch[kScratchSide * kScratchSide];
    for (int r = 0; r < kScratchSide; ++r) {
        const std::int32_t* upper = map + 2 * r * kMapSide;
        const std::int32_t* lower = upper + kMapSide;
        for (int k = 0; k < kScratchSide; ++k)
            scratch[r * kScratchSide + k] = boxReduce(upper[2 * k], upper[2 * k + 1], lower[2 * k], lower[2 * k + 1]);
    }
    fillLevel(texture, 1, false, scratch, kScratchSide, kScratchSide);

    for (unsigned m = 2; m < levels; ++m) {
        const int side = kMapSide >> m;
        for (int r = 0; r < side; ++r) {
            const std::int32_t* upper = scratch + 2 * r * kScratchSide;
            const std::int32_t* lower = upper + kScratchSide;
            for (int k = 0; k < side; ++k)
                scratch[r * kScratchSide + k] =
                    boxReduce(upper[2 * k], upper[2 * k + 1], lower[2 * k], lower[2 * k + 1]);
        }
        fillLevel(texture, m, false, scratch, kScratchSide, side);
    }
}

}  // namespace

void animateOctaves(NoiseGenerator& g, std::uint32_t nowMs) {
    OctaveBlend blends[kMaxOctaves];
    advanceAnimation(g, nowMs, blends);

    // Octave frames: the weighted terms, each shifted before the sum.
    for (int o = 0; o < g.octaveCount; ++o) {
        const std::int32_t* const* b = blends[o].frame;
        const std::int32_t* w = blends[o].weight;
        std::int32_t* out = &g.octaveFrames[o][0][0];
        for (int j = 0; j < kFrameCells; ++j) {
            std::int32_t v = wrapMul(w[0], b[0][j]) >> 15;
            v = wrapAdd(v, wrapMul(w[1], b[1][j]) >> 15);
            v = wrapAdd(v, wrapMul(w[2], b[2][j]) >> 15);
            out[j] = v;
        }
    }

    // Packing. Only the four maps the record holds are packed; octaves 16 to
    // 31 are animated and weigh in the normalisation but reach no map.
    const int maps = packedGroupCount(g.octaveCount);
    for (int q = 0; q < maps; ++q) packMap(g, q);
    g.deferredMaps &= ~((1u << maps) - 1u);
}

void packMap(NoiseGenerator& g, int q) {
    // Octaves g..g+3 spread by 8, 4, 2 and 1 into map g/4.
    const int first = q * kOctavesPerMap;
    for (int y = 0; y < kMapSide; ++y) {
        for (int x = 0; x < kMapSide; ++x) {
            // sampleOctave's spread, inlined.
            std::int32_t p = g.octaveFrames[first + 3][y & 15][x & 15];
            p = wrapAdd(p, spreadSample(&g.octaveFrames[first][0][0], x, y, 3));
            p = wrapAdd(p, spreadSample(&g.octaveFrames[first + 1][0][0], x, y, 2));
            p = wrapAdd(p, spreadSample(&g.octaveFrames[first + 2][0][0], x, y, 1));
            g.packedMaps[q][y][x] = p;
        }
    }
}

void uploadTextures(NoiseGenerator& g, TextureSink* const (&sinks)[kTextureCount]) {
    for (int i = 0; i < kTextureCount; ++i)
        if (sinks[i] != nullptr) fillTexture(*sinks[i], &g.packedMaps[i][0][0]);
}

void uploadTextures(NoiseGenerator& g) { uploadTextures(g, Direct3DSinkPair(g.textures).sinks); }

void update(NoiseGenerator& g, std::uint32_t nowMs) {
    animateOctaves(g, nowMs);
    uploadTextures(g);
}

void update(NoiseGenerator& g, std::uint32_t nowMs, TextureSink* const (&sinks)[kTextureCount]) {
    animateOctaves(g, nowMs);
    uploadTextures(g, sinks);
}

}  // namespace swell::test::oracle
