// The shape of the water's data, defined once: the 16 x 16 octave frames, the
// 128 x 128 maps and textures with their chain of eight levels. Constants
// only, so the kernel files, each compiled for its own instruction set, may
// include it.
#pragma once

namespace swell {

constexpr int kFrameSide = 16;
constexpr int kFrameCells = kFrameSide * kFrameSide;
constexpr int kMapSide = 128;
constexpr int kMapCells = kMapSide * kMapSide;
constexpr int kTextureSide = kMapSide;  // a texture's level 0 is a map, texel for cell
constexpr unsigned kMaxLevels = 8;      // 128, 64, ..., 1

// A map is a frame spread by 8 (the packing's widest spread), and the chain
// ends at one texel.
static_assert(kMapSide == 8 * kFrameSide);
static_assert((kTextureSide >> (kMaxLevels - 1)) == 1);

}  // namespace swell
