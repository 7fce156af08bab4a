// The plug-in's module-level state. It lives from the loading of the library
// until the process ends.
#pragma once

#include <cstdint>

#include "noise/noise_generator.h"
#include "noise/water.h"
#include "params/parameter_table.h"
#include "platform/d3d9_api.h"

namespace swell {

extern void* g_engineVars;
extern IDirect3DDevice9* g_device;
// The plug-in's water: its table and generator (two blocks from the C heap,
// made by Noiseinit) and the library's smoothed time step. The names below
// are its parts: g_parameters and g_generator are null until Noiseinit and
// after the unload, g_smoothedStep is 0 at load and one value for the whole
// library.
extern Water& g_water;
extern ParameterTable* const& g_parameters;
extern NoiseGenerator* const& g_generator;
extern double& g_smoothedStep;
extern std::int32_t g_texturesReady;

// The engine's draw_begin, as the binding resolved it (null if unknown).
using DrawBeginFn = void* (*)();
extern DrawBeginFn g_drawBegin;

// The library is being unloaded while the process goes on: releases the live
// textures and frees the table and the generator, so that neither the device
// nor the heap keeps anything of the library. Bitmaps still holding the
// textures must not be drawn again, as after reset_noise.
void releaseForUnload();

// Whether the plug-in may allocate its next record: always in swell.dll
// (plugin/allocation.cpp). Programs that test the plug-in link their own,
// which can refuse.
bool allocationAllowed();

}  // namespace swell
