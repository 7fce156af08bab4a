// Writes a fixed set of greyscale PNGs whose samples follow a formula, for
// check_png.py to decode with an independent inflater and compare:
//   sample16_WxH.png: v(x, y) = (263 x + 4099 y + 17 x y) mod 65536
//   sample8_WxH.png:  v(x, y) = (7 x + 13 y + x y) mod 256
// The sizes cover a single pixel, odd sides, and images whose data spans
// several stored blocks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "png_writer.h"

namespace {

struct Size {
    int width, height;
};

std::uint32_t formula16(int x, int y) {
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    return (263u * ux + 4099u * uy + 17u * ux * uy) & 0xFFFFu;
}

std::uint32_t formula8(int x, int y) {
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    return (7u * ux + 13u * uy + ux * uy) & 0xFFu;
}

std::string name(const std::string& dir, int depth, Size s) {
    return dir + "/sample" + std::to_string(depth) + "_" + std::to_string(s.width) + "x" +
           std::to_string(s.height) + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_samples DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::string error;
    int failures = 0;
    for (Size s : {Size{1, 1}, Size{3, 5}, Size{300, 200}}) {
        std::vector<std::uint16_t> samples;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) samples.push_back(static_cast<std::uint16_t>(formula16(x, y)));
        if (!swell::host::writeFile(name(dir, 16, s), swell::host::encodeGrey16(s.width, s.height, samples.data()),
                                    error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    for (Size s : {Size{1, 1}, Size{7, 3}, Size{256, 300}}) {
        std::vector<std::uint8_t> samples;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) samples.push_back(static_cast<std::uint8_t>(formula8(x, y)));
        if (!swell::host::writeFile(name(dir, 8, s), swell::host::encodeGrey8(s.width, s.height, samples.data()),
                                    error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
