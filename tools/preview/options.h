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

#include "common/tuning_options.h"

namespace swell::preview {

enum class Mode { Images, Probe, Help };

// The initialisation arguments and the settings come from tuning::Tuning,
// with its defaults.
struct Options : tuning::Tuning {
    Mode mode = Mode::Images;

    std::int32_t frames = 240;  // updates to run
    float fps = 60.0f;          // the k-th update reads floor(k * 1000 / fps) ms
    std::int32_t every = 4;     // every n-th update becomes an animation frame
    std::string out = "swell-preview-out";
    std::int32_t width = 640;  // the shaded view (shaded.png)
    std::int32_t height = 360;
    bool sizeGiven = false;    // --width or --height: the animation frames take the size too
    bool setup = false;  // --setup: print the set-up block and write setup.txt

    // probe only
    float atX = 0.0f;
    float atZ = 0.0f;
};

// The animation frames' size: --width x --height when either is given,
// else 320 x 180.
std::int32_t frameWidth(const Options& options);
std::int32_t frameHeight(const Options& options);

// The most memory the kept animation frames may take (they are held for the
// contact sheet and the GIF).
constexpr std::int64_t kMaxKeptFrameBytes = std::int64_t{1} << 30;

// At most this many animation frames are kept for the contact sheet and GIF.
constexpr std::int32_t kMaxAnimationFrames = 256;

using ParseResult = tuning::ParseResult<Options>;

// An option (or the command word) that a caller of the preview's parser does
// not offer, and the refusal it gets.
struct Withheld {
    std::string name;
    std::string refusal;
};

// Parses the arguments after the program name, without the `withheld` ones.
ParseResult parseArguments(const std::vector<std::string>& args, const std::vector<Withheld>& withheld = {});

// The text of --help, with the defaults and every table entry.
std::string usageText();

// Lines (without the program name) that say what the generator will really
// do with these options where that is not what they seem to ask: an octave
// count outside 1 to 32, and a probe that can only print 0.
std::vector<std::string> warnings(const Options& options);

}  // namespace swell::preview
