// Reading PNG files through libpng (the tests read the outputs back with it;
// the files are written by common/png_writer.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"

namespace swell::preview {

// A decoded PNG: `channels` samples per pixel, each widened to 16 bits as stored
// (8-bit files give 0..255, 16-bit files 0..65535).
struct DecodedPng {
    int width = 0;
    int height = 0;
    int channels = 0;
    int bitDepth = 0;
    std::vector<std::uint16_t> samples;
};

bool readPng(const std::string& path, DecodedPng& out, std::string& error);

}  // namespace swell::preview
