// Plain images in memory and the layouts the preview writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"

namespace swell::preview {

// The levels of one texture, largest first, laid side by side along the top
// edge (level 0 at x = 0, level 1 right of it, ...). Uncovered pixels are 0.
Grey16Image mipChainImage(const std::vector<Grey16Image>& levels);

// The frames in rows of `columns`, left to right and top to bottom, with a
// `gap`-pixel dark border between them and each frame's label (its time)
// written in the strip below it. All frames have the first one's size.
RgbImage contactSheet(const std::vector<RgbImage>& frames, const std::vector<std::string>& labels, int columns,
                      int gap);

// An 8-bit view of 16-bit texels for the eye: `low` becomes 0 and `high` 255,
// linearly, rounded to nearest; values outside the range are clamped. A range
// without width (low >= high) shows everything as mid grey (128).
struct Grey8View {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};
Grey8View stretchedView(const Grey16Image& image, std::uint16_t low, std::uint16_t high);

// The lowest and highest texel of an image.
void texelRange(const Grey16Image& image, std::uint16_t& low, std::uint16_t& high);

// A column count that makes a sheet of `count` frames roughly square.
int sheetColumns(int count);

// Which of `count` frames a sheet of at most `most` shows: evenly spread,
// the first and the last included, in order.
std::vector<int> sheetPicks(int count, int most);

}  // namespace swell::preview
