// The texture fill on vector kernels, with the packing of a map fused into the
// pass that writes its level 0 and forms its level 1. The Direct3D calls are
// those of the plain fill, in the same order: level 0 is locked with
// D3DLOCK_DISCARD, then the level count is asked, then levels 1 to n - 1 are
// locked and unlocked in turn. Levels too small for a vector row are written
// as the plain fill writes them.
#include <cstring>

#include "noise/animation_shared.h"
#include "noise/fast_paths.h"
#include "noise/fixed_point.h"
#include "textures/texel_format.h"
#include "textures/texture_sink.h"

namespace swell {
namespace {

constexpr int kVectorTexels = 16;  // the narrowest level the kernels write
constexpr int kVectorHeights = 8;  // the narrowest level the kernels reduce

// Level m (1 to 7) of the reduced heights in the generator's scratch.
std::int32_t* chainLevel(NoiseGenerator& g, int m) {
    std::int32_t* p = g.scratch.levels;
    for (int k = 1; k < m; ++k) p += (kMapSide >> k) * (kMapSide >> k);
    return p;
}

void reduceScalar(const std::int32_t* src, int side, std::int32_t* dst) {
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

void encodeScalar(const std::int32_t* heights, int side, unsigned char* texels, std::ptrdiff_t pitch) {
    for (int r = 0; r < side; ++r) {
        unsigned char* row = texels + static_cast<std::ptrdiff_t>(r) * pitch;
        for (int k = 0; k < side; ++k) {
            const auto texel = static_cast<std::uint16_t>(static_cast<std::uint32_t>(heights[r * side + k]) +
                                                          kTexelBias);
            std::memcpy(row + 2 * k, &texel, sizeof texel);
        }
    }
}

void fillLevel(TextureSink& texture, unsigned level, const std::int32_t* heights, int side,
               const simd::Kernels& kernels) {
    LevelLock lock;
    if (!lockLevel(texture, level, false, side, lock)) return;
    if (side >= kVectorTexels)
        kernels.encodeLevel(heights, side, lock.bits, lock.pitch);
    else
        encodeScalar(heights, side, lock.bits, lock.pitch);
    texture.unlock(level);
}

// Writes every level of texture `slot` from packed map `slot`, packing the map
// first in the same pass when `pack` is set.
void fillTexture(NoiseGenerator& g, TextureSink& texture, int slot, bool pack, const simd::Kernels& kernels) {
    std::int32_t* map = &g.packedMaps[slot][0][0];
    const std::int32_t* frames[kOctavesPerMap];
    groupFrames(g, slot, frames);

    LevelLock lock;
    const bool locked = lockLevel(texture, 0, true, kMapSide, lock);
    unsigned char* bits = locked ? lock.bits : nullptr;
    const std::ptrdiff_t pitch = locked ? lock.pitch : 0;
    std::int32_t* level1 = chainLevel(g, 1);
    if (pack)
        kernels.packMap(frames, map, bits, pitch, level1, g.scratch.pack);
    else
        kernels.encodeMap(map, bits, pitch, level1);
    if (locked) texture.unlock(0);

    unsigned levels = texture.levelCount();
    if (levels > kMaxLevels) levels = kMaxLevels;
    if (levels < 2) return;

    // As in the plain fill, the reduction goes on past a refused lock.
    fillLevel(texture, 1, level1, kMapSide >> 1, kernels);
    for (unsigned m = 2; m < levels; ++m) {
        const int side = kMapSide >> m;
        std::int32_t* heights = chainLevel(g, static_cast<int>(m));
        if (side >= kVectorHeights)
            kernels.reduceLevel(chainLevel(g, static_cast<int>(m) - 1), side, heights);
        else
            reduceScalar(chainLevel(g, static_cast<int>(m) - 1), side, heights);
        fillLevel(texture, m, heights, side, kernels);
    }
}

}  // namespace

void uploadTexturesFast(NoiseGenerator& g, TextureSink* const (&sinks)[kTextureCount], const simd::Kernels& kernels) {
    for (int slot = 0; slot < kTextureCount; ++slot) {
        const std::uint32_t bit = 1u << slot;
        const bool owed = (g.deferredMaps & bit) != 0;
        if (sinks[slot] != nullptr) {
            fillTexture(g, *sinks[slot], slot, owed, kernels);
        } else if (owed) {
            const std::int32_t* frames[kOctavesPerMap];
            groupFrames(g, slot, frames);
            kernels.packMap(frames, &g.packedMaps[slot][0][0], nullptr, 0, nullptr, g.scratch.pack);
        }
        g.deferredMaps &= ~bit;
    }
}

}  // namespace swell
