// The parts of the octave animation that every level shares: the scalar work
// per update and per octave (count, amplitudes, clock, time, blend weights and
// frame choice), and the bilinear spread of one frame cell by cell. Every
// kernel level runs the same scalar functions, so their floating-point results
// agree by construction; only the integer work per cell differs between them.
#pragma once

#include <cstdint>

#include "noise/fixed_point.h"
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

// The same with the time set to `time` (reduced as step 4 reduces it) instead
// of advanced from the clock: the clock reading and the smoothed step stay.
// Both run prepareOctaves, then blendsAtTime.
void setAnimationTime(NoiseGenerator& generator, double time, OctaveBlend (&blends)[kMaxOctaves]);

// Steps 1 and 2: octaveCount from the table, and the amplitudes.
void prepareOctaves(NoiseGenerator& generator);

// The weights and base frames of each octave below octaveCount at the
// generator's elapsedTime.
void blendsAtTime(NoiseGenerator& generator, OctaveBlend (&blends)[kMaxOctaves]);

// Number of packed maps an octave count fills: its groups of four, at most the
// four maps the record holds; 0 for counts of 0 and below.
int packedGroupCount(std::int32_t octaveCount);

// The four octave frames that packed map q is built from.
void groupFrames(const NoiseGenerator& generator, int q, const std::int32_t* (&frames)[kOctavesPerMap]);

// The bilinear spread of a 16 x 16 frame by 2^shift at map cell (x, y),
// floored: what sampleOctave returns for that octave's frame.
inline std::int32_t spreadSample(const std::int32_t* frame, std::int32_t x, std::int32_t y, std::int32_t shift) {
    const std::int32_t step = 1 << shift;
    const std::int32_t cx = x >> shift, cy = y >> shift;
    const std::int32_t fx = x & (step - 1), fy = y & (step - 1);
    const std::int32_t gx = step - fx, gy = step - fy;
    const std::int32_t x0 = cx & 15, x1 = (cx + 1) & 15;
    const std::int32_t y0 = (cy & 15) * kFrameSide, y1 = ((cy + 1) & 15) * kFrameSide;
    std::int32_t s = wrapMul(gx * gy, frame[y0 + x0]);
    s = wrapAdd(s, wrapMul(fx * gy, frame[y0 + x1]));
    s = wrapAdd(s, wrapMul(gx * fy, frame[y1 + x0]));
    s = wrapAdd(s, wrapMul(fx * fy, frame[y1 + x1]));
    return s >> (2 * shift);
}

}  // namespace swell
