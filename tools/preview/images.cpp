#include "preview/images.h"

#include <cmath>
#include <cstring>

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

int sheetColumns(int count) {
    if (count <= 0) return 1;
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

RgbImage contactSheet(const std::vector<RgbImage>& frames, int columns, int gap) {
    if (frames.empty() || columns < 1) return {};
    const int count = static_cast<int>(frames.size());
    const int rows = (count + columns - 1) / columns;
    const int tileW = frames[0].width, tileH = frames[0].height;
    RgbImage sheet(columns * tileW + (columns + 1) * gap, rows * tileH + (rows + 1) * gap);
    for (std::size_t i = 0; i < sheet.pixels.size(); ++i) sheet.pixels[i] = 24;  // dark grey border
    for (int n = 0; n < count; ++n) {
        const int left = gap + (n % columns) * (tileW + gap);
        const int top = gap + (n / columns) * (tileH + gap);
        const RgbImage& frame = frames[static_cast<std::size_t>(n)];
        for (int y = 0; y < tileH && y < frame.height; ++y)
            std::memcpy(sheet.at(left, top + y), frame.at(0, y), static_cast<std::size_t>(tileW) * 3);
    }
    return sheet;
}

}  // namespace swell::preview
