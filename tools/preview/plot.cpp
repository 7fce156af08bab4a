/*
 * Draws a height series and short texts into an RgbImage, pixel by pixel. SeriesSummary folds the
 * values into buckets as they arrive, and plotSeries then scales the lows and highs of those
 * buckets to the area inside fixed margins. It paints the grid first, then the axes, the series
 * and the labels, so that later strokes cover earlier ones. Lines and text both end in plot(),
 * which clips to the image, so their callers need no bounds checks of their own.
 */
#include "preview/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace swell::preview {
namespace {

// 5 x 7 glyphs, one byte per row, the low five bits from left (bit 4) to right.
struct Glyph {
    char c;
    std::uint8_t rows[7];
};

// There are no capitals here and only some of the lower-case letters (b, c and l are absent, for
// example), so a new label needs its characters checked against this table.
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}}, {'g', {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}}, {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}}, {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}}, {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}}, {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'z', {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}}, {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* glyphOf(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

void plot(RgbImage& image, int x, int y, const std::uint8_t rgb[3]) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.set(x, y, rgb[0], rgb[1], rgb[2]);
}

// Integer Bresenham line for every direction: dy is kept negative so that one error term serves
// both axes. Both end points are drawn, and equal end points give a single pixel.
void line(RgbImage& image, int x0, int y0, int x1, int y1, const std::uint8_t rgb[3]) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(image, x0, y0, rgb);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * error;
        // Both tests use e2 from before either step, so one pass can move diagonally. From (0,0)
        // to (2,1) the error starts at 1 and the pixels are (0,0), (1,1), (2,1).
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// Five significant digits, so 0.123456 is written as 0.12346. Digits, point, signs and the e of an
// exponent all have glyphs in kFont.
std::string formatValue(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", v);
    return text;
}

}  // namespace

int textWidth(const std::string& text, int scale) {
    // Each character takes a cell of 5 columns plus 1 of spacing, and the spacing after the last
    // one is dropped: three characters at scale 2 give 3 * 12 - 2 = 34.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

void drawText(RgbImage& image, int x, int y, const std::string& text, int scale, const std::uint8_t rgb[3]) {
    for (std::size_t n = 0; n < text.size(); ++n) {
        const Glyph* g = glyphOf(text[n]);
        // A character without a glyph still uses up its cell, because `left` comes from the index;
        // the drawn text therefore keeps the width textWidth gives.
        if (g == nullptr) continue;
        const int left = x + static_cast<int>(n) * 6 * scale;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (g->rows[r] & (0x10 >> c))
                    for (int yy = 0; yy < scale; ++yy)
                        for (int xx = 0; xx < scale; ++xx) plot(image, left + c * scale + xx, y + r * scale + yy, rgb);
    }
}

// There are never more buckets than updates, so each bucket gets at least one once the series is
// complete. A total of 0 gives no buckets, and add() then does nothing.
SeriesSummary::SeriesSummary(std::int64_t total, int columns) : total_(total < 0 ? 0 : total) {
    const std::int64_t buckets = std::min<std::int64_t>(total_, columns < 1 ? 1 : columns);
    low_.assign(static_cast<std::size_t>(buckets), 0.0f);
    high_.assign(static_cast<std::size_t>(buckets), 0.0f);
}

void SeriesSummary::add(float height) {
    // This keeps the division by total_ below away from zero, and drops updates past the announced
    // total, whose bucket index would lie beyond the arrays.
    if (added_ >= total_ || low_.empty()) return;
    const std::int64_t buckets = static_cast<std::int64_t>(low_.size());
    // The bucket whose run of updates holds this one.
    const std::size_t b = static_cast<std::size_t>((added_ * buckets) / total_);
    // A bucket starts where the previous update fell into another one. With 10 updates in 4
    // buckets the indices run 0,0,0,1,1,2,2,2,3,3. The first value must overwrite the initial 0,
    // which would otherwise count as a low or high.
    const bool first = b == 0 ? added_ == 0 : (((added_ - 1) * buckets) / total_) != static_cast<std::int64_t>(b);
    if (first) {
        low_[b] = high_[b] = height;
    } else {
        low_[b] = std::min(low_[b], height);
        high_[b] = std::max(high_[b], height);
    }
    ++added_;
}

RgbImage plotSeries(const std::vector<float>& heights, int width, int height) {
    // One bucket per value makes low and high equal, so the series is plotted exactly.
    SeriesSummary series(static_cast<std::int64_t>(heights.size()), static_cast<int>(heights.size()));
    for (float h : heights) series.add(h);
    return plotSeries(series, width, height);
}

RgbImage plotSeries(const SeriesSummary& summary, int width, int height) {
    const std::vector<float>& heights = summary.low();
    const std::vector<float>& highs = summary.high();
    RgbImage image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{255});
    const std::uint8_t ink[3] = {0, 0, 0}, grid[3] = {215, 215, 215}, zero[3] = {150, 150, 150},
                       series[3] = {20, 80, 170};
    double lo = 0, hi = 0;
    if (!heights.empty()) {
        lo = hi = heights[0];
        for (float h : heights) lo = std::min(lo, static_cast<double>(h));
        for (float h : highs) hi = std::max(hi, static_cast<double>(h));
    }
    // A flat series is widened so that yOf does not divide by zero and the line lies halfway up: a
    // constant 2 gets the range 1.8 to 2.2.
    if (hi - lo < 1e-9) {
        const double pad = std::max(std::fabs(hi) * 0.1, 1e-6);
        lo -= pad;
        hi += pad;
    }
    // The left margin fits the longer of the two range labels.
    const std::string hiText = formatValue(hi), loText = formatValue(lo);
    // The labels end 8 pixels left of the axis, so 16 leaves another 8 between the longer one and
    // the image edge.
    const int left = 16 + std::max(textWidth(hiText, 2), textWidth(loText, 2));
    const int right = width - 20, top = 30, bottom = height - 50;
    // An image too small for the margins comes back plain white.
    if (right <= left || bottom <= top) return image;

    // Rows count downwards, so lo lands on `bottom` and hi on `top`. At height 400 these are 350
    // and 30, and the middle of the range falls on row 190.
    const auto yOf = [&](double v) {
        return bottom - static_cast<int>(std::lround((v - lo) / (hi - lo) * (bottom - top)));
    };
    const int count = static_cast<int>(heights.size());
    const auto xOf = [&](int n) {
        return count <= 1 ? left : left + static_cast<int>(std::lround(static_cast<double>(n) / (count - 1) * (right - left)));
    };

    for (int g = 1; g < 4; ++g) line(image, left, top + (bottom - top) * g / 4, right, top + (bottom - top) * g / 4, grid);
    if (lo < 0 && hi > 0) line(image, left, yOf(0), right, yOf(0), zero);
    line(image, left, top, left, bottom, ink);
    line(image, left, bottom, right, bottom, ink);

    for (int n = 0; n < count; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        // Each bucket is a vertical stroke from its low to its high, joined from that high to the
        // next bucket's low. Where low and high are equal, only the joining lines remain.
        if (highs[i] != heights[i]) line(image, xOf(n), yOf(heights[i]), xOf(n), yOf(highs[i]), series);
        if (n + 1 < count) line(image, xOf(n), yOf(highs[i]), xOf(n + 1), yOf(heights[i + 1]), series);
    }
    // A single point has no neighbour to be joined to and would otherwise leave no mark.
    if (count == 1) plot(image, xOf(0), yOf(heights[0]), series);

    // Glyphs are 14 pixels tall at scale 2, so subtracting 7 centres the label on its axis end.
    drawText(image, left - 8 - textWidth(hiText, 2), top - 7, hiText, 2, ink);
    drawText(image, left - 8 - textWidth(loText, 2), bottom - 7, loText, 2, ink);
    // The zero label is left out within 16 pixels of either end, where it would run into a range
    // label.
    if (lo < 0 && hi > 0 && std::abs(yOf(0) - top) > 16 && std::abs(yOf(0) - bottom) > 16)
        drawText(image, left - 8 - textWidth("0", 2), yOf(0) - 7, "0", 2, ink);
    drawText(image, left, 8, "height", 2, ink);
    if (count > 0) {
        drawText(image, left, bottom + 8, "1", 2, ink);
        // The axis counts updates, not buckets, so 10000 updates in 800 buckets still end at
        // 10000.
        const std::string last = std::to_string(summary.total());
        drawText(image, right - textWidth(last, 2), bottom + 8, last, 2, ink);
    }
    drawText(image, (left + right - textWidth("frame", 2)) / 2, bottom + 22, "frame", 2, ink);
    return image;
}

}  // namespace swell::preview
