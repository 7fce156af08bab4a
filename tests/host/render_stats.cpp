/*
 * Measures regions of 8-bit RGB frames: how much fine detail they hold, how many pixels changed
 * between two frames, and how far the picture moved. Each measure checks that the pixel array
 * matches the stated size before indexing it, then clips the region to the image, so a region may
 * overhang the frame. Input that leaves nothing to measure gives a fixed result instead of a
 * division by zero. No state is kept between calls.
 */
#include "render_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace swell::host {
namespace {

// The region's overlap with the image.
PixelRegion clip(const RgbImage& image, const PixelRegion& r) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, image.width), y1 = std::min(r.y + r.height, image.height);
    // Without overlap the result is all zeros, so callers can test the width alone. On a 64 x 48
    // image, {-10, 24, 100, 100} becomes {0, 24, 64, 24}.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool wellFormed(const RgbImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
}

}  // namespace

PixelRegion lowerPart(const RgbImage& image, double topShare) {
    // The cast drops the fraction, and the clamp turns a share below 0 into the whole image and
    // one above 1 into an empty region.
    const int top = std::clamp(static_cast<int>(topShare * image.height), 0, image.height);
    return {0, top, image.width, image.height - top};
}

double detailVariance(const RgbImage& image, const PixelRegion& requested, int radius) {
    if (!wellFormed(image)) return 0.0;
    const PixelRegion r = clip(image, requested);
    if (r.width == 0) return 0.0;
    const int w = image.width, h = image.height;
    // Sums of the grey values over [0, x) x [0, y), one row and column wider
    // than the image.
    std::vector<double> sums(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1), 0.0);
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w + 1) + x; };
    std::vector<double> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        double row = 0.0;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * w + x) * 3];
            const double g = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            grey[static_cast<std::size_t>(y) * w + x] = g;
            row += g;
            // The entry is this row's sum so far plus the total of the rows above. Row 0 and
            // column 0 stay zero, so squares touching the top or left edge need no special case.
            sums[at(x + 1, y + 1)] = sums[at(x + 1, y)] + row;
        }
    }
    double sum = 0.0, squares = 0.0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        // The upper bounds are exclusive. With radius 3, the square at a corner pixel of a large
        // image spans 0 to 4 both ways, so its mean divides by 16 rather than 49.
        const int y0 = std::max(y - radius, 0), y1 = std::min(y + radius + 1, h);
        for (int x = r.x; x < r.x + r.width; ++x) {
            const int x0 = std::max(x - radius, 0), x1 = std::min(x + radius + 1, w);
            // The block above and to the left is subtracted twice, once with each strip, and so is
            // added back once.
            const double box = sums[at(x1, y1)] - sums[at(x0, y1)] - sums[at(x1, y0)] + sums[at(x0, y0)];
            const double detail = grey[static_cast<std::size_t>(y) * w + x] - box / ((x1 - x0) * (y1 - y0));
            sum += detail;
            squares += detail * detail;
        }
    }
    const double n = static_cast<double>(r.width) * r.height;
    const double mean = sum / n;
    // Rounding can take the difference slightly below zero when the detail is nearly constant; a
    // variance must not be negative.
    return std::max(squares / n - mean * mean, 0.0);
}

double changedShare(const RgbImage& a, const RgbImage& b, const PixelRegion& requested, int tolerance) {
    // This test comes before the one for malformed images, so an empty image against a filled one
    // counts as wholly changed, while two empty ones give 0.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 1.0;
    if (!wellFormed(a)) return 0.0;
    const PixelRegion r = clip(a, requested);
    if (r.width == 0) return 0.0;
    long changed = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > tolerance) {
                    ++changed;
                    // Stops at the first channel past the tolerance, so a pixel counts once
                    // however many of its channels differ.
                    break;
                }
            }
        }
    }
    return static_cast<double>(changed) / (static_cast<double>(r.width) * r.height);
}

Shift bestShift(const RgbImage& a, const RgbImage& b, const PixelRegion& requested, int maxShift) {
    Shift best;
    if (!wellFormed(a) || !wellFormed(b) || a.width != b.width || a.height != b.height || maxShift < 0) return best;
    // Only pixels whose partner lies inside `a` for every shift tried.
    PixelRegion r = clip(b, requested);
    // Leaves a margin of maxShift on each side so that x - dx and y - dy stay inside the image.
    // For 80 x 60 and maxShift 8 this is {8, 8, 64, 44}; for maxShift 40 nothing is left.
    const PixelRegion inner = clip(b, {maxShift, maxShift, b.width - 2 * maxShift, b.height - 2 * maxShift});
    // Intersects the two rectangles. If they do not meet, the width or height comes out zero or
    // negative, which clip turns into the empty region.
    r = clip(b, {std::max(r.x, inner.x), std::max(r.y, inner.y),
                 std::min(r.x + r.width, inner.x + inner.width) - std::max(r.x, inner.x),
                 std::min(r.y + r.height, inner.y + inner.height) - std::max(r.y, inner.y)});
    if (r.width <= 0 || r.height <= 0) return best;
    const auto grey = [](const RgbImage& image, int x, int y) {
        const std::uint8_t* p = image.at(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    // Tries every shift in the square, so the cost is the region's pixels times (2 maxShift +
    // 1)^2: 289 passes for maxShift 8.
    for (int dy = -maxShift; dy <= maxShift; ++dy) {
        for (int dx = -maxShift; dx <= maxShift; ++dx) {
            double sum = 0.0;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) sum += std::abs(grey(b, x, y) - grey(a, x - dx, y - dy));
            const double mean = sum / (static_cast<double>(r.width) * r.height);
            // A negative mean marks that no shift has been taken yet. The strict comparison keeps
            // the earliest of equal shifts, the one with the lowest dy and then the lowest dx.
            if (best.meanDifference < 0.0 || mean < best.meanDifference) best = {dx, dy, mean};
        }
    }
    return best;
}

}  // namespace swell::host
