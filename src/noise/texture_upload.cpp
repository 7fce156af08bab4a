// The texture fill: packed maps 0 and 1 written through their sinks into every
// level, on the kernels of the chosen level, with the packing of an owed map
// fused into the pass that writes its level 0 and forms its level 1. The
// calls on a sink are the same on every level and keep one order: level 0 is
// locked with discard, then the level count is asked, then levels 1 to n - 1
// are locked and unlocked in turn; a level whose lock is refused is skipped.
// Levels too small for a vector row go through the plain kernels.
#include "noise/animation_shared.h"
#include "noise/simd_kernels.h"
#include "textures/texture_sink.h"

namespace swell {
namespace {

constexpr int kVectorTexels = 16;  // the narrowest level the vector kernels write
constexpr int kVectorHeights = 8;  // the narrowest level the vector kernels reduce

// Level m (1 to 7) of the reduced heights in the generator's scratch.
std::int32_t* chainLevel(NoiseGenerator& g, int m) { return g.scratch.levels + chainCells(1, m); }

const simd::Kernels& kernelsFor(int side, int narrowest, const simd::Kernels& kernels) {
    return side >= narrowest ? kernels : simd::kPlainKernels;
}

void fillLevel(TextureSink& texture, unsigned level, const std::int32_t* heights, int side,
               const simd::Kernels& kernels) {
    LevelLock lock;
    if (!lockLevel(texture, level, false, side, lock)) return;
    kernelsFor(side, kVectorTexels, kernels).encodeLevel(heights, side, lock.bits, lock.pitch);
    texture.unlock(level);
}

// Writes every level of `texture` from packed map `slot`, packing the map
// first in the same pass when `pack` is set.
void fillTexture(NoiseGenerator& g, TextureSink& texture, int slot, bool pack, const simd::Kernels& kernels) {
    std::int32_t* map = &g.packedMaps[slot][0][0];
    const std::int32_t* frames[kOctavesPerMap];
    groupFrames(g, slot, frames);

    // A refused level 0 still gets its map packed and its first reduction.
    LevelLock lock;
    const bool locked = lockLevel(texture, 0, true, kMapSide, lock);
    std::int32_t* level1 = chainLevel(g, 1);
    if (pack)
        kernels.packMap(frames, map, lock.bits, lock.pitch, level1, g.scratch.pack);
    else
        kernels.encodeMap(map, lock.bits, lock.pitch, level1);
    if (locked) texture.unlock(0);

    unsigned levels = texture.levelCount();
    if (levels > kMaxLevels) levels = kMaxLevels;
    if (levels < 2) return;

    // The reduction goes on past a refused lock, so a lost level never
    // spoils the levels below it.
    fillLevel(texture, 1, level1, kMapSide >> 1, kernels);
    for (unsigned m = 2; m < levels; ++m) {
        const int side = kMapSide >> m;
        std::int32_t* heights = chainLevel(g, static_cast<int>(m));
        kernelsFor(side, kVectorHeights, kernels).reduceLevel(chainLevel(g, static_cast<int>(m) - 1), side, heights);
        fillLevel(texture, m, heights, side, kernels);
    }
}

}  // namespace

void NoiseGenerator::uploadTextures(TextureSink* const (&sinks)[kTextureCount]) {
    const simd::Kernels& kernels = activeKernels();
    for (int slot = 0; slot < kTextureCount; ++slot) {
        const std::uint32_t bit = 1u << slot;
        const bool owed = (deferredMaps & bit) != 0;
        if (sinks[slot] != nullptr) {
            fillTexture(*this, *sinks[slot], slot, owed, kernels);
        } else if (owed) {
            const std::int32_t* frames[kOctavesPerMap];
            groupFrames(*this, slot, frames);
            kernels.packMap(frames, &packedMaps[slot][0][0], nullptr, 0, nullptr, scratch.pack);
        }
        deferredMaps &= ~bit;
    }
}

}  // namespace swell
