// The plug-in's module-level state. It lives from the loading of the library
// until the process ends; only the test seams below ever reset it.
#pragma once

#include <cstdint>

#include "noise/noise_generator.h"
#include "params/parameter_table.h"
#include "platform/d3d9_api.h"

namespace swell {

extern void* g_engineVars;
extern IDirect3DDevice9* g_device;
extern ParameterTable* g_parameters;
extern NoiseGenerator* g_generator;
extern std::int32_t g_texturesReady;

// The engine's draw_begin, as the binding resolved it (null if unknown).
using DrawBeginFn = void* (*)();
extern DrawBeginFn g_drawBegin;

// The library is being unloaded while the process goes on: releases the live
// textures and frees the table and the generator, so that neither the device
// nor the heap keeps anything of the library. Bitmaps still holding the
// textures must not be drawn again, as after reset_noise.
void releaseForUnload();

namespace testing {

// Returns the module to its state at load: releases live textures, frees the
// table and the generator, clears every g_ value and the smoothed time step,
// and restarts the calling thread's random source. Not exported by the DLL.
void resetModuleState();

// Makes the allocation after `successes` more successful ones fail (-1: never).
void failAllocationAfter(int successes);

}  // namespace testing
}  // namespace swell
