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

#include "params/parameter_table.h"

namespace swell::viewer {

// One --set: a table entry and its value, of that entry's kind.
struct Setting {
    int index = 0;
    float f = 0.0f;
    std::int32_t i = 0;
    bool b = false;
};

struct Options {
    // The plug-in's initialisation arguments.
    std::int32_t size = 128;
    std::int32_t octaves = 8;
    float falloff = 0.7f;
    float speed = 2.0f;
    float multiplier = 1.25f;
    std::vector<Setting> settings;  // applied in order after the defaults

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

struct ParseResult {
    bool ok = false;
    Options options;
    std::string error;  // one line naming the problem when !ok
};

ParseResult parseArguments(const std::vector<std::string>& args);

std::string usageText();

// Applies the settings to a table that already holds its defaults.
void applySettings(ParameterTable& table, const std::vector<Setting>& settings);

// The call of Noiseinit and the swell-preview options that reproduce the
// table's current values from its initialisation with `size`: the four
// initialisation entries go into the call, every other entry that differs
// from its default into a --set. Floats are printed with the fewest digits
// that read back to the same float.
std::string tuningText(const ParameterTable& table, std::int32_t size);

}  // namespace swell::viewer
