// The initialisation's arguments that shape the water, and the two sets of
// them that programs start from.
//
// Noiseinit(size, ignored, octaves, falloff, speed, multiplier) takes them
// positionally; everything behind it holds them as one WaterArgs. Its second
// argument is never read, so it has no place here. `size` sizes only the
// generator's vertex grid; the other four become table entries (the entry
// descriptions in parameter_description.h say which).
#pragma once

#include <cstdint>

namespace swell {

// The first member of WaterArgs. Nothing converts to it, so positional braces
// (`WaterArgs{128, 8}`) do not compile and every argument is given by name
// (`WaterArgs{.size = 128, .octaves = 8}`): two integers cannot be swapped.
struct ByNameOnly {};

struct WaterArgs {
    ByNameOnly byName = {};
    std::int32_t size = 128;  // the side of the vertex grid
    std::int32_t octaves = 8;
    float falloff = 0.5f;
    float speed = 1.0f;
    float multiplier = 1.0f;
};

// The library's and the tests' starting point: eight octaves of half the
// amplitude each, octave 0 one base frame per second and every octave as
// fast as the one before.
inline constexpr WaterArgs kLibraryDefaults{};

// The tools' look (swell-preview, swell-viewer, the host program, the page
// and the README's quick start), Noiseinit(128, 0, 8, 0.7, 2.0, 1.25): a
// falloff of 0.7 keeps the fine octaves strong enough to show as ripples on
// the swell; two base frames per second and a ratio of 1.25 between octaves
// let the ripples run faster than the swell without flickering.
inline constexpr WaterArgs kToolDefaults{.falloff = 0.7f, .speed = 2.0f, .multiplier = 1.25f};

// Which argument of WaterArgs sets a table entry, if one does.
enum class InitArgument : std::int32_t { none, octaves, falloff, speed, multiplier };

}  // namespace swell
