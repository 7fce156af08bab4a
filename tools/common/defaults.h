// The default initialisation arguments of every program that drives the
// generator: swell-preview, swell-viewer, the host program (and so the demo)
// and the README's quick start,
//
//     Noiseinit(128, 0, 8, 0.7, 2.0, 1.25);
//
// Eight octaves fill both textures; a falloff of 0.7 keeps the fine octaves
// strong enough to show as ripples on the swell; two base frames per second
// and a ratio of 1.25 between octaves let the ripples run faster than the
// swell without flickering.
#pragma once

#include <cstdint>

namespace swell::defaults {

inline constexpr std::int32_t kSize = 128;
inline constexpr std::int32_t kOctaves = 8;
inline constexpr float kFalloff = 0.7f;
inline constexpr float kSpeed = 2.0f;
inline constexpr float kMultiplier = 1.25f;

}  // namespace swell::defaults
