// The set-up of a tuning, in the form of examples/water_tuning.fxh (the
// include file of the mesh material, water_mesh.fx): a comment holding the
// Noiseinit call a game's script makes, then the mesh material's tuned
// constants with their registers, so that the text replaces that file
// whole and keeps every binding. Table entries that reach neither the
// noise nor the material (the viewer's own switches, the eye's height) are
// not in it. swell-viewer's `c`, swell-preview's --setup and the web page
// print this text; it depends on nothing but the table and the look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/tuning_options.h"
#include "common/water_look.h"
#include "params/water_args.h"

namespace swell::setup {

// "Noiseinit(128, 0, 8, 0.7, 2, 1.25);" (floats in their shortest exact form,
// without an exponent unless they need one).
std::string noiseinitLine(const WaterArgs& arguments);

// The whole block: "// " and the Noiseinit line; with a seed, a comment line
// naming the libswell call that makes that water (the plug-in takes no seed:
// its water is the unseeded one); then one line per tuned material constant,
// "float4 name : register(cN) = {x, y, z, w};  // <stages> shader; what it holds",
// each line ending in a newline.
std::string setupBlock(const WaterArgs& arguments, const WaterLook& look,
                       std::optional<std::uint32_t> seed = std::nullopt);

// The block of a program's tuning: the table's Noiseinit line, the options'
// seed, the material constants of the table's look with their wind, and,
// for a camera other than the default, a comment line placing it.
std::string tuningBlock(const ParameterTable& table, const tuning::Tuning& options);

}  // namespace swell::setup
