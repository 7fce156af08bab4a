// An animated GIF of the preview frames, looping forever, through giflib.
#pragma once

#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "preview/images.h"

namespace swell::preview {

// True when this build can write GIFs (giflib was found).
bool gifSupported();

// One palette of at most 256 colours for all frames (median cut on a 5-bit
// per channel histogram, the same for every run), each frame shown for
// `delayCentiseconds`. Written whole under a temporary name, like the PNGs,
// taking its name as `placement` says.
bool writeAnimatedGif(const std::string& path, const std::vector<RgbImage>& frames, int delayCentiseconds,
                      std::string& error, const files::Placement& placement = {});

// The palette and each pixel's index, as the GIF stores them (for tests).
struct IndexedFrames {
    std::vector<std::uint8_t> palette;  // r, g, b per entry
    std::vector<std::vector<std::uint8_t>> indices;
};
IndexedFrames quantise(const std::vector<RgbImage>& frames);

}  // namespace swell::preview
