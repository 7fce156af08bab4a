// Creating, filling and releasing the generator's two L16 textures.
//
// A texel is the low 16 bits of a height plus 0x8000. Level m >= 1 is the 2 x 2
// box reduction of level m - 1, floored, computed from the already floored
// heights of the level above. Every write lies between a successful lock and
// its unlock, inside the rows the lock reported.
#include <cstring>

#include "noise/noise_generator.h"
#include "textures/direct3d_texture.h"
#include "textures/texel_format.h"

namespace swell {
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

void NoiseGenerator::createTextures() {
    if (device == nullptr) return;
    for (IDirect3DTexture9*& slot : textures) {
        if (slot == nullptr) slot = createNoiseTexture(device);  // a live texture is kept, never doubled
    }
}

void NoiseGenerator::uploadTexturesPlain(TextureSink* const (&sinks)[kTextureCount]) {
    for (int i = 0; i < kTextureCount; ++i)
        if (sinks[i] != nullptr) fillTexture(*sinks[i], &packedMaps[i][0][0]);
}

void NoiseGenerator::releaseTextures() {
    for (IDirect3DTexture9*& slot : textures) {
        if (slot == nullptr) continue;
        slot->Release();
        slot = nullptr;
    }
}

}  // namespace swell
