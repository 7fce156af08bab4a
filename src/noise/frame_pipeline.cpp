// The frame driver. update() runs animateOctaves() and uploadTextures() on the
// kernels of the chosen instruction-set level (noise/simd_level.h), the plain
// level's included: the scalar steps are shared by every level
// (animation_shared.h), the blend of the 256 cells of each octave and the
// packing of the maps run on the kernels.
#include "noise/animation_shared.h"
#include "noise/simd_kernels.h"

namespace swell {
namespace {

// With deferPacking the maps of the animated groups are only marked in
// deferredMaps, so that maps 0 and 1 are packed in the pass that writes their
// textures and maps 2 and 3 wait for a height query; otherwise they are
// packed at once.
void animate(NoiseGenerator& g, std::uint32_t nowMs, const simd::Kernels& kernels, bool deferPacking) {
    OctaveBlend blends[kMaxOctaves];
    advanceAnimation(g, nowMs, blends);

    for (int o = 0; o < g.octaveCount; ++o) {
        const OctaveBlend& b = blends[o];
        kernels.blendFrame(b.frame[0], b.frame[1], b.frame[2], b.weight[0], b.weight[1], b.weight[2],
                           &g.octaveFrames[o][0][0]);
    }

    const int maps = packedGroupCount(g.octaveCount);
    const std::uint32_t animated = (1u << maps) - 1u;
    if (deferPacking) {
        g.deferredMaps |= animated;
        return;
    }
    for (int q = 0; q < maps; ++q) {
        const std::int32_t* frames[kOctavesPerMap];
        groupFrames(g, q, frames);
        kernels.packMap(frames, &g.packedMaps[q][0][0], nullptr, 0, nullptr, g.scratch.pack);
    }
    g.deferredMaps &= ~animated;
}

}  // namespace

void NoiseGenerator::update(std::uint32_t nowMs, TextureSink* const (&sinks)[kTextureCount]) {
    animate(*this, nowMs, activeKernels(), true);
    uploadTextures(sinks);
}

void NoiseGenerator::animateOctaves(std::uint32_t nowMs) { animate(*this, nowMs, activeKernels(), false); }

void NoiseGenerator::refreshPackedMaps() {
    if (deferredMaps == 0) return;
    const simd::Kernels& kernels = activeKernels();
    for (int q = 0; q < kPackedMapCount; ++q) {
        if ((deferredMaps & (1u << q)) == 0) continue;
        const std::int32_t* frames[kOctavesPerMap];
        groupFrames(*this, q, frames);
        kernels.packMap(frames, &packedMaps[q][0][0], nullptr, 0, nullptr, scratch.pack);
    }
    deferredMaps = 0;
}

}  // namespace swell
