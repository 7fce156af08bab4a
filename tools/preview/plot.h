// A line plot of the probe's height series, with its range and frame numbers
// written on the axes.
#pragma once

#include <string>
#include <vector>

#include "preview/images.h"

namespace swell::preview {

// heights[n] is the height after update n + 1.
RgbImage plotSeries(const std::vector<float>& heights, int width, int height);

// Writes `text` at (x, y) (top-left corner) in the plot's small 5 x 7 font,
// each font pixel `scale` pixels wide. Characters the font lacks are skipped.
void drawText(RgbImage& image, int x, int y, const std::string& text, int scale, const std::uint8_t rgb[3]);

// The width in pixels that drawText takes for `text`.
int textWidth(const std::string& text, int scale);

}  // namespace swell::preview
