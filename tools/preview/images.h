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

// A column count that makes a sheet of `count` frames roughly square.
int sheetColumns(int count);

// Which of `count` frames a sheet of at most `most` shows: evenly spread,
// the first and the last included, in order.
std::vector<int> sheetPicks(int count, int most);

}  // namespace swell::preview
