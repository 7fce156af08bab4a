// A line plot of the probe's height series, with its range and frame numbers
// written on the axes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/images.h"

namespace swell::preview {

// A height series of a known length kept in bounded memory: up to `columns`
// points exactly, beyond that the lowest and highest value of each of
// `columns` equal runs of updates, which is all a plot of that width shows.
class SeriesSummary {
public:
    SeriesSummary(std::int64_t total, int columns);
    void add(float height);

    std::int64_t total() const { return total_; }
    std::int64_t added() const { return added_; }
    // Bucket n covers updates [n * total / buckets, (n + 1) * total / buckets).
    const std::vector<float>& low() const { return low_; }
    const std::vector<float>& high() const { return high_; }

private:
    std::int64_t total_;
    std::int64_t added_ = 0;
    std::vector<float> low_, high_;
};

// heights[n] is the height after update n + 1.
RgbImage plotSeries(const std::vector<float>& heights, int width, int height);
RgbImage plotSeries(const SeriesSummary& series, int width, int height);

// Writes `text` at (x, y) (top-left corner) in the plot's small 5 x 7 font,
// each font pixel `scale` pixels wide. Characters the font lacks are skipped.
void drawText(RgbImage& image, int x, int y, const std::string& text, int scale, const std::uint8_t rgb[3]);

// The width in pixels that drawText takes for `text`.
int textWidth(const std::string& text, int scale);

}  // namespace swell::preview
