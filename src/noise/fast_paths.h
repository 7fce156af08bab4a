// The vector paths of the animation and the texture fill, and the one place
// that picks between them and the plain paths (simd_dispatch.cpp).
#pragma once

#include "noise/noise_generator.h"
#include "noise/simd_kernels.h"

namespace swell {

// The kernels of the level in use; null while the level is Plain.
const simd::Kernels* activeKernels();

// animateOctaves() on vector kernels. With deferPacking the maps of the
// animated groups are only marked in deferredMaps; otherwise they are packed.
void animateOctavesFast(NoiseGenerator& generator, std::uint32_t nowMs, const simd::Kernels& kernels,
                        bool deferPacking);

// uploadTextures(sinks) on vector kernels. A map that deferredMaps owes (0 or 1) is
// packed in the same pass that writes its texture's level 0.
void uploadTexturesFast(NoiseGenerator& generator, TextureSink* const (&sinks)[kTextureCount],
                        const simd::Kernels& kernels);

}  // namespace swell
