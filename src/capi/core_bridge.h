// The C library's one door into the generator.
//
// Everything libswell needs of the generator's internals (the plug-in's set-up
// with an animation state of its own, an explicit clock reading per update,
// both textures as memory images, the height query) is behind these few
// functions, in core_bridge.cpp. The C functions of swell/core.h (core.cpp)
// see only this and the parameter table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "params/parameter_table.h"
#include "params/water_args.h"
#include "swell/core.h"

namespace swell::capi {

// The C library's handle is the instance itself (defined in core_bridge.cpp),
// so a generator is one allocation and one check.
using Instance = ::swell_generator;

// A table filled as the plug-in's initialisation fills it (the four arguments,
// the 20 defaults, entry 0 selected) and a generator built on it at clock
// reading `clockMs`, its base frames from a random stream of its own started
// at `seed` (the plug-in's frames for kRandomInitialState; no thread's state
// is touched), with a smoothed time step of its own starting at 0 and two
// textures in memory, every texel 32768. Null when memory runs out.
Instance* createInstance(const WaterArgs& args, std::uint32_t clockMs, std::uint32_t seed = SWELL_PLUGIN_SEED);
void destroyInstance(Instance* instance);

ParameterTable& tableOf(Instance& instance);
const ParameterTable& tableOf(const Instance& instance);

// One frame of the generator's per-frame driver with the clock reading
// `clockMs`, into the instance's two images.
void update(Instance& instance, std::uint32_t clockMs);

// The water at animation time `time` into the instance's two images
// (NoiseGenerator::seek); false, changing nothing, for a time not finite.
bool seek(Instance& instance, double time);

// The animation time the generator's frames were last computed from.
double timeOf(const Instance& instance);

// Copies level `level` of texture `texture` into `out`, rows `pitch` bytes
// apart; false, copying nothing, for a texture outside 0..1, a level outside
// 0..7 or a pitch shorter than a row.
bool readLevel(const Instance& instance, int texture, int level, void* out, std::size_t pitch);

// The height query at world position (x, z).
float heightAt(Instance& instance, float x, float z);

}  // namespace swell::capi
