// The command line of swell-preview.
//
//   swell-preview [options]                 images of the water after the updates
//   swell-preview probe --at X,Z [options]  the height at (X, Z) after each update
//
// The five generator arguments are the plug-in's initialisation arguments
// (size, octaves, falloff, speed, multiplier); --set gives any entry of the
// parameter table a value by its display name, after the defaults are in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "params/parameter_table.h"

namespace swell::preview {

enum class Mode { Images, Probe, Help };

// One --set: a table entry and its value of that entry's kind.
struct Setting {
    int index = 0;
    ParameterKind kind = KIND_FLOAT;
    float f = 0.0f;
    std::int32_t i = 0;
    bool b = false;
};

struct Options {
    Mode mode = Mode::Images;

    // The plug-in's initialisation arguments.
    std::int32_t size = 128;
    std::int32_t octaves = 8;
    float falloff = 0.9f;
    float speed = 2.0f;
    float multiplier = 1.25f;

    std::vector<Setting> settings;  // applied in order after the defaults

    std::int32_t frames = 240;  // updates to run
    float fps = 60.0f;          // the k-th update reads floor(k * 1000 / fps) ms
    std::int32_t every = 4;     // every n-th update becomes an animation frame
    std::string out = "swell-preview-out";

    // probe only
    float atX = 0.0f;
    float atZ = 0.0f;
};

// At most this many animation frames are kept for the contact sheet and GIF.
constexpr std::int32_t kMaxAnimationFrames = 256;

struct ParseResult {
    bool ok = false;
    Options options;
    std::string error;  // one line naming the problem when !ok
};

// Parses the arguments after the program name.
ParseResult parseArguments(const std::vector<std::string>& args);

// The text of --help, with the defaults and every table entry.
std::string usageText();

// Applies the settings to a table that already holds its defaults.
void applySettings(ParameterTable& table, const std::vector<Setting>& settings);

}  // namespace swell::preview
