// The parts of the octave animation that every path shares: the scalar work
// per update and per octave (count, amplitudes, clock, time, blend weights and
// frame choice), and the plain packing of one map. The vector paths call the
// same functions, so their floating-point results are the plain path's by
// construction; only the integer work per cell differs between paths.
#pragma once

#include <cstdint>

#include "noise/noise_generator.h"

namespace swell {

// The blend of one octave: its three weights and the base frames they weigh.
struct OctaveBlend {
    std::int32_t weight[3];
    const std::int32_t* frame[3];
};

// Steps 1 to 4 of an update (octave count, amplitudes, clock at reading
// `nowMs`, time), then the weights and base frames of each octave below the
// new octaveCount.
void advanceAnimation(NoiseGenerator& generator, std::uint32_t nowMs, OctaveBlend (&blends)[kMaxOctaves]);

// Number of packed maps an octave count fills: its groups of four, at most the
// four maps the record holds; 0 for counts of 0 and below.
int packedGroupCount(std::int32_t octaveCount);

// The four octave frames that packed map q is built from.
void groupFrames(const NoiseGenerator& generator, int q, const std::int32_t* (&frames)[kOctavesPerMap]);

// Packs octave group q into packedMaps[q] cell by cell with sampleOctave.
void packMapPlain(NoiseGenerator& generator, int q);

}  // namespace swell
