// The paste-ready set-up of a tuning: the Noiseinit call a game's script
// makes, then the values of the mesh material's tuned constants
// (examples/water_mesh.fx) as that file declares them, so that the lines can
// be pasted over its declarations. Table entries that reach neither the
// noise nor the material (the viewer's own switches, the eye's height) are
// not in it. swell-viewer's `c`, swell-preview's --setup and the web page
// print this text; it depends on nothing but the table and the look.
#pragma once

#include <string>

#include "common/water_look.h"
#include "params/water_args.h"

namespace swell::setup {

// "Noiseinit(128, 0, 8, 0.7, 2, 1.25);" (floats in their shortest exact form,
// without an exponent unless they need one).
std::string noiseinitLine(const WaterArgs& arguments);

// The whole block: the Noiseinit line, then one line per tuned material
// constant, "float4 name = {x, y, z, w};  // cN: what it holds", each line
// ending in a newline.
std::string setupBlock(const WaterArgs& arguments, const WaterLook& look);

}  // namespace swell::setup
