// Noiseinit's six arguments as the tests pass them, in its order and by name
// only (the water's rule: positional braces do not compile), with the water's
// defaults. water() gives the five that shape the water.
#pragma once

#include <cstdint>

#include "noise/water.h"

namespace swell::test {

struct NoiseinitArgs {
    ByNameOnly byName = {};
    std::int32_t size = WaterArgs{}.size;
    std::int32_t ignored = 0;  // the second argument, which nothing reads
    std::int32_t octaves = WaterArgs{}.octaves;
    float falloff = WaterArgs{}.falloff;
    float speed = WaterArgs{}.speed;
    float multiplier = WaterArgs{}.multiplier;

    WaterArgs water() const {
        return {.size = size, .octaves = octaves, .falloff = falloff, .speed = speed, .multiplier = multiplier};
    }
};

}  // namespace swell::test
