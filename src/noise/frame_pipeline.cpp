// The frame driver. update() runs animateOctaves() and uploadTextures() on the
// kernels of the chosen instruction-set level (noise/simd_level.h), the plain
// level's included: the scalar steps are shared by every level
// (animation_shared.h), the blend of the 256 cells of each octave and the
// packing of the maps run on the kernels.
#include <algorithm>
#include <cmath>

#include "noise/animation_shared.h"
#include "noise/simd_kernels.h"

namespace swell {
namespace {

// The water at the time `blends` were taken for: each octave's frame blended
// and the maps packed. An update and a seek both end so.
// With deferPacking the maps of the animated groups are only marked in
// deferredMaps, so that maps 0 and 1 are packed in the pass that writes their
// textures and maps 2 and 3 wait for a height query; otherwise they are
// packed at once.
void fillOctaves(NoiseGenerator& g, const OctaveBlend (&blends)[kMaxOctaves], const simd::Kernels& kernels,
                 bool deferPacking) {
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

void animate(NoiseGenerator& g, std::uint32_t nowMs, const simd::Kernels& kernels, bool deferPacking) {
    OctaveBlend blends[kMaxOctaves];
    advanceAnimation(g, nowMs, blends);
    fillOctaves(g, blends, kernels, deferPacking);
}

// Zeroes the octave frames from octaveCount on and the maps its groups do not
// reach, and drops what deferredMaps owes them: the state of a generator that
// never animated more octaves than it does now.
void clearBeyondOctaveCount(NoiseGenerator& g) {
    const int animated = g.octaveCount > 0 ? g.octaveCount : 0;
    const int maps = packedGroupCount(g.octaveCount);
    std::int32_t* const frames = &g.octaveFrames[0][0][0];
    std::int32_t* const packed = &g.packedMaps[0][0][0];
    std::fill(frames + animated * kFrameCells, frames + kMaxOctaves * kFrameCells, 0);
    std::fill(packed + maps * kMapCells, packed + kPackedMapCount * kMapCells, 0);
    g.deferredMaps &= (1u << maps) - 1u;
}

}  // namespace

void NoiseGenerator::update(std::uint32_t nowMs, TextureSink* const (&sinks)[kTextureCount]) {
    animate(*this, nowMs, activeKernels(), true);
    uploadTextures(sinks);
}

// An update with the time set instead of advanced, from a clean slate above
// the octave count.
bool NoiseGenerator::seek(double time, TextureSink* const (&sinks)[kTextureCount]) {
    if (!std::isfinite(time)) return false;
    OctaveBlend blends[kMaxOctaves];
    setAnimationTime(*this, time, blends);
    clearBeyondOctaveCount(*this);
    fillOctaves(*this, blends, activeKernels(), true);
    uploadTextures(sinks);
    return true;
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
