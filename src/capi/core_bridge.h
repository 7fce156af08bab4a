// The C library's one door into the generator.
//
// Everything libswell needs of the generator's internals (building it as the
// plug-in's initialisation does, an animation state of its own, an explicit
// clock reading per update, the texels of every level, the height query) is
// behind these few functions, in core_bridge.cpp. The C functions of
// swell/core.h (core.cpp) see only this and the parameter table.
#pragma once

#include <cstdint>

#include "params/parameter_table.h"

namespace swell::capi {

struct Instance;

constexpr int kTextureSide = 128;
constexpr int kTextureLevels = 8;

// A table filled as the plug-in's initialisation fills it (the four arguments,
// the 20 defaults, entry 0 selected) and a generator built on it at clock
// reading `clockMs`, from the random source's first draw, with a smoothed
// time step of 0 and two textures in memory. Null when memory runs out.
Instance* createInstance(std::int32_t size, std::int32_t octaves, float falloff, float speed, float multiplier,
                         std::uint32_t clockMs);
void destroyInstance(Instance* instance);

ParameterTable& tableOf(Instance& instance);

// One frame of the generator's per-frame driver with the clock reading `clockMs`.
void update(Instance& instance, std::uint32_t clockMs);

// Level `level` of texture `texture`, row by row without padding (side
// kTextureSide >> level). Before the first update every texel is 32768.
const std::uint16_t* levelTexels(const Instance& instance, int texture, int level);

// The height query at world position (x, z).
float heightAt(Instance& instance, float x, float z);

}  // namespace swell::capi
