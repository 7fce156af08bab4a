// The command line of swell-viewer.
//
// The generator options are swell-preview's: the plug-in's initialisation
// arguments and --set "Name=value" for any table entry, so the options that
// the viewer prints for a tuning work for both programs. The scripted mode
// plays keys, renders a fixed number of frames on a fixed clock and saves the
// last one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/tuning_options.h"

namespace swell::viewer {

// The initialisation arguments and the settings come from tuning::Tuning,
// with the shared defaults.
struct Options : tuning::Tuning {
    int width = 960;  // the picture: client area and back buffer
    int height = 540;
    bool clean = false;  // the water alone: no text, no texture insets

    // Scripted mode: on when frames > 0.
    int frames = 0;
    std::string keys;        // one key per frame from frame 0
    std::string screenshot;  // PNG of the last frame
    std::string texels;      // folder for level 0 of both textures after the last update
    int forceResetAt = -1;   // frame before whose update the device is reset
    float fps = 60.0f;       // update k reads floor(k * 1000 / fps) ms, as in swell-preview

    bool help = false;
};

using ParseResult = tuning::ParseResult<Options>;

ParseResult parseArguments(const std::vector<std::string>& args);

std::string usageText();

// What `c` prints: the set-up block of the table's tuning (common/
// setup_block.h: the Noiseinit call for the options' size and the table's
// four initialisation entries, then the mesh material's constants with the
// options' wind), then a comment
// line with the swell-preview options that reproduce the picture: the
// initialisation arguments and a --set (as tuning::valueText writes it) for
// every entry of the picture that differs from its default.
std::string tuningText(const ParameterTable& table, const tuning::Tuning& options);

}  // namespace swell::viewer
