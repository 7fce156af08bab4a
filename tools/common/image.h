// The images of the tools: 16-bit grey for texels, 8-bit RGB for pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace swell {

// One 16-bit grey sample per pixel, row by row.
struct Grey16Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;

    Grey16Image() = default;
    Grey16Image(int w, int h, std::uint16_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint16_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Three 8-bit samples (red, green, blue) per pixel, row by row, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3, 0) {}
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
};

}  // namespace swell
