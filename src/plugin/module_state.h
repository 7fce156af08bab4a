// The plug-in's module-level state. It lives from the loading of the library
// until the process ends.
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

// Whether the plug-in may allocate its next record: always in swell.dll
// (plugin/allocation.cpp). Programs that test the plug-in link their own,
// which can refuse.
bool allocationAllowed();

}  // namespace swell
