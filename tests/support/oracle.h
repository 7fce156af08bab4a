// The oracle: the animation and the texture fill written cell by cell, texel
// by texel, in the order the documentation gives them, with none of the frame
// driver's kernels, fusing or deferral. Every kernel level is compared with it.
// The scalar steps per octave (count, amplitudes, clock, time, weights) are
// the library's own (noise/animation_shared.h), so that the comparison is of
// the integer work.
#pragma once

#include <cstdint>

#include "noise/noise_generator.h"
#include "textures/texture_sink.h"

namespace swell::test::oracle {

// animateOctaves at clock reading `nowMs`: every animated octave blended and
// every animated group packed at once.
void animateOctaves(NoiseGenerator& generator, std::uint32_t nowMs);

// Packs octave group q into packedMaps[q] cell by cell with the spread of
// sampleOctave.
void packMap(NoiseGenerator& generator, int q);

// uploadTextures into `sinks`, or into the generator's own textures.
void uploadTextures(NoiseGenerator& generator, TextureSink* const (&sinks)[kTextureCount]);
void uploadTextures(NoiseGenerator& generator);

// update: animateOctaves, then uploadTextures.
void update(NoiseGenerator& generator, std::uint32_t nowMs);
void update(NoiseGenerator& generator, std::uint32_t nowMs, TextureSink* const (&sinks)[kTextureCount]);

}  // namespace swell::test::oracle
