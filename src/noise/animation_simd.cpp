// The octave animation on vector kernels: the scalar steps are the plain
// path's own (animation_shared.h), the blend of the 256 cells and the packing
// of the maps run on the kernels of the chosen instruction set.
#include "noise/animation_shared.h"
#include "noise/fast_paths.h"

namespace swell {

void animateOctavesFast(NoiseGenerator& g, std::uint32_t nowMs, const simd::Kernels& kernels, bool deferPacking) {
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

void NoiseGenerator::refreshPackedMaps() {
    if (deferredMaps == 0) return;
    const simd::Kernels* kernels = activeKernels();
    for (int q = 0; q < kPackedMapCount; ++q) {
        if ((deferredMaps & (1u << q)) == 0) continue;
        if (kernels != nullptr) {
            const std::int32_t* frames[kOctavesPerMap];
            groupFrames(*this, q, frames);
            kernels->packMap(frames, &packedMaps[q][0][0], nullptr, 0, nullptr, scratch.pack);
        } else {
            packMapPlain(*this, q);
        }
    }
    deferredMaps = 0;
}

}  // namespace swell
