/*
 * Lays out preview images in memory: mip levels side by side, frames in a labelled grid, and
 * 16-bit texels stretched to 8 bits. sheetPicks and sheetColumns work on counts alone and can
 * supply the choice of frames and the column count for contactSheet. In the same way, the bounds
 * texelRange finds can serve as the range of stretchedView. The functions keep no state between
 * calls.
 */
#include "preview/images.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "preview/plot.h"

namespace swell::preview {

Grey16Image mipChainImage(const std::vector<Grey16Image>& levels) {
    int width = 0, height = 0;
    for (const Grey16Image& level : levels) {
        width += level.width;
        if (level.height > height) height = level.height;
    }
    Grey16Image chain(width, height, 0);
    int left = 0;
    for (const Grey16Image& level : levels) {
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) chain.at(left + x, y) = level.at(x, y);
        left += level.width;
    }
    return chain;
}

// Rounds the square root up, so 5 frames give 3 columns and 2 rows. The result is at least 1, as
// contactSheet requires.
int sheetColumns(int count) {
    if (count <= 0) return 1;
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

std::vector<int> sheetPicks(int count, int most) {
    std::vector<int> picks;
    if (count <= 0 || most <= 0) return picks;
    if (count <= most) {
        for (int i = 0; i < count; ++i) picks.push_back(i);
        return picks;
    }
    // A single slot shows the last frame; the formula below would divide by zero here.
    if (most == 1) return {count - 1};
    // Rounds i * (count - 1) / (most - 1) to nearest: 4 of 8 frames gives 0, 2, 5, 7. As count
    // exceeds most, the steps are longer than one and no frame repeats. The product is formed in
    // 64 bits to avoid overflow.
    for (int i = 0; i < most; ++i)
        picks.push_back(static_cast<int>((static_cast<long long>(i) * (count - 1) + (most - 1) / 2) / (most - 1)));
    return picks;
}

namespace {
constexpr int kLabelScale = 2;
constexpr int kLabelStrip = 7 * kLabelScale + 6;  // the font's 7 rows and a margin
}  // namespace

RgbImage contactSheet(const std::vector<RgbImage>& frames, const std::vector<std::string>& labels, int columns,
                      int gap) {
    if (frames.empty() || columns < 1) return {};
    const int count = static_cast<int>(frames.size());
    const int rows = (count + columns - 1) / columns;
    const int tileW = frames[0].width, tileH = frames[0].height;
    const int cellH = tileH + kLabelStrip;
    RgbImage sheet(columns * tileW + (columns + 1) * gap, rows * cellH + (rows + 1) * gap);
    for (std::size_t i = 0; i < sheet.pixels.size(); ++i) sheet.pixels[i] = 24;  // dark grey border
    const std::uint8_t white[3] = {235, 235, 235};
    for (int n = 0; n < count; ++n) {
        const int left = gap + (n % columns) * (tileW + gap);
        const int top = gap + (n / columns) * (cellH + gap);
        const RgbImage& frame = frames[static_cast<std::size_t>(n)];
        // Copies only the overlap of frame and tile, so a frame of another size can't run into its
        // neighbours.
        for (int y = 0; y < tileH && y < frame.height; ++y)
            std::memcpy(sheet.at(left, top + y), frame.at(0, y), static_cast<std::size_t>(std::min(tileW, frame.width)) * 3);
        if (static_cast<std::size_t>(n) < labels.size())
            drawText(sheet, left + 2, top + tileH + 3, labels[static_cast<std::size_t>(n)], kLabelScale, white);
    }
    return sheet;
}

Grey8View stretchedView(const Grey16Image& image, std::uint16_t low, std::uint16_t high) {
    Grey8View view{image.width, image.height, std::vector<std::uint8_t>(image.pixels.size(), 128)};
    // Also keeps the division below from meeting a span of zero.
    if (low >= high) return view;
    const std::int64_t span = high - low;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::int64_t t = std::clamp<std::int64_t>(image.pixels[i], low, high) - low;
        // Adding half the span rounds to nearest: with a range of 1000 to 3000, texel 1500 gives
        // (127500 + 1000) / 2000 = 64.
        view.pixels[i] = static_cast<std::uint8_t>((t * 255 + span / 2) / span);
    }
    return view;
}

// An image without pixels leaves low above high, which stretchedView treats as a range without
// width.
void texelRange(const Grey16Image& image, std::uint16_t& low, std::uint16_t& high) {
    low = 0xFFFF;
    high = 0;
    for (std::uint16_t t : image.pixels) {
        low = std::min(low, t);
        high = std::max(high, t);
    }
}

}  // namespace swell::preview
