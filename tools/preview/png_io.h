// PNG files through libpng: 16-bit grey for texels, 8-bit RGB for pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/images.h"

namespace swell::preview {

// Each writes the whole file under a temporary name and renames it into place;
// on failure `error` names the file and the problem and nothing is left.
bool writePng(const std::string& path, const Grey16Image& image, std::string& error);
bool writePng(const std::string& path, const RgbImage& image, std::string& error);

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
