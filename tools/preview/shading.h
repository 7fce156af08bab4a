// The shaded view: what the example pixel shader (examples/water.hlsl)
// computes, worked out on the processor for every pixel with the same look
// and camera (common/water_look.h), so that the preview predicts what the
// viewer and a game with that shader show.
//
// Each texture is sampled as a Direct3D 9 sampler with linear filtering,
// linear mipmaps and wrap addressing samples an L16 texture: a texel is the
// value texel / 65535, the level comes from the size of a 2 x 2 block of
// pixels' texture coordinates (the pixel quad the hardware derives it from),
// and the two nearest levels are blended.
#pragma once

#include <vector>

#include "common/image.h"
#include "common/water_look.h"

namespace swell::preview {

// One texture as a sampler reads it: per level, largest first, the samples
// texel / 65535 row by row.
struct SampledTexture {
    struct Level {
        int side = 0;
        std::vector<float> samples;
    };
    std::vector<Level> levels;
};

SampledTexture sampledTexture(const std::vector<Grey16Image>& levels);

// The trilinear sample at (u, v) (one texture repeat per unit, wrapping) at
// level of detail `lod` (below 0 reads level 0, beyond the last level the last).
float sampleTexture(const SampledTexture& texture, float u, float v, float lod);

// The colour of the pixel shader for one eye ray, in 0..1 before rounding;
// `lod0` and `lod1` are the levels of detail of the two textures.
struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb shadePixel(const SampledTexture& t0, const SampledTexture& t1, const float constants[6][4], const float ray[3],
               float lod0, float lod1);

// The picture, width x height pixels. Rows are shared among threads when
// they can be started (the picture is the same for any number of them).
RgbImage renderWater(const SampledTexture& t0, const SampledTexture& t1, const WaterLook& look, int width, int height);

// How many threads renderWater starts besides the calling one; a test seam
// for a system that refuses threads: when set, starting a thread fails after
// that many.
void limitRenderThreadsForTesting(int threadsThatStart);

}  // namespace swell::preview
