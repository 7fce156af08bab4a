// Writes a fixed set of PNGs whose samples follow a formula, for
// check_png.py to decode with an independent inflater and compare:
//   sample16_WxH.png:  v(x, y) = (263 x + 4099 y + 17 x y) mod 65536
//   sample8_WxH.png:   v(x, y) = (7 x + 13 y + x y) mod 256
//   samplergb_WxH.png: R, G, B = (5 x + 3 y, x y + 11, x + 2 y y) mod 256
// The sizes cover a single pixel, odd sides, and images whose data spans
// several stored blocks.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/png_writer.h"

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

std::array<std::uint32_t, 3> formulaRgb(int x, int y) {
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    return {(5u * ux + 3u * uy) & 0xFFu, (ux * uy + 11u) & 0xFFu, (ux + 2u * uy * uy) & 0xFFu};
}

std::string name(const std::string& dir, const std::string& kind, Size s) {
    return dir + "/sample" + kind + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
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
        if (!swell::files::writeWholeFile(name(dir, "16", s), swell::png::encodeGrey16(s.width, s.height, samples.data()),
                                    error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    for (Size s : {Size{1, 1}, Size{7, 3}, Size{256, 300}}) {
        std::vector<std::uint8_t> samples;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) samples.push_back(static_cast<std::uint8_t>(formula8(x, y)));
        if (!swell::files::writeWholeFile(name(dir, "8", s), swell::png::encodeGrey8(s.width, s.height, samples.data()),
                                    error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    for (Size s : {Size{1, 1}, Size{5, 4}, Size{200, 120}}) {
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                for (std::uint32_t v : formulaRgb(x, y)) rgb.push_back(static_cast<std::uint8_t>(v));
        if (!swell::files::writeWholeFile(name(dir, "rgb", s), swell::png::encodeRgb8(s.width, s.height, rgb.data()),
                                    error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
