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

// The initialisation arguments and the settings come from tuning::InitArguments;
// the viewer starts from a falloff of 0.7.
struct Options : tuning::InitArguments {
    Options() { falloff = 0.7f; }

    int width = 960;  // client area of the window
    int height = 540;

    // Scripted mode: on when frames > 0.
    int frames = 0;
    std::string keys;        // one key per frame from frame 0
    std::string screenshot;  // PNG of the last frame
    int forceResetAt = -1;   // frame before whose update the device is reset
    int frameMs = 16;        // the clock advances this much per frame

    bool help = false;
};

using ParseResult = tuning::ParseResult<Options>;

ParseResult parseArguments(const std::vector<std::string>& args);

std::string usageText();

// The call of Noiseinit and the swell-preview options that reproduce the
// table's current values from its initialisation with `size`: the four
// initialisation entries go into the call, every other entry that differs
// from its default into a --set. The values are written as the options read
// them back (tuning::valueText).
std::string tuningText(const ParameterTable& table, std::int32_t size);

}  // namespace swell::viewer
