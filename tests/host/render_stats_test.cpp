// The measures the render checks rest on: a smooth picture must read as flat
// and a detailed one must not, only the region given may count, and the
// changed share must count pixels past the tolerance and nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "render_stats.h"

namespace swell::host {
namespace {

using Paint = std::function<std::uint8_t(int x, int y, int channel)>;

RgbImage paint(int width, int height, const Paint& value) {
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) image.at(x, y)[c] = value(x, y, c);
    return image;
}

// A checkerboard of +-20 about mid grey in the rows from `top` down, a plain
// ramp above.
RgbImage checkersBelow(int top) {
    return paint(64, 48, [top](int x, int y, int) {
        if (y < top) return static_cast<std::uint8_t>(40 + 2 * x + y);
        return static_cast<std::uint8_t>((x + y) % 2 == 0 ? 148 : 108);
    });
}

TEST(RenderStats, DetailTellsSmoothShadingFromFineDetail) {
    const PixelRegion all{0, 0, 64, 48};
    struct Case {
        const char* name;
        RgbImage image;
        double low, high;  // the detail variance lies in [low, high]
    };
    const Case cases[] = {
        {"one colour", paint(64, 48, [](int, int, int c) { return static_cast<std::uint8_t>(60 + c); }), 0.0, 1e-9},
        // Ramps of up to 3 grey values a pixel: only the clipped squares at
        // the borders see any detail.
        {"ramps", paint(64, 48, [](int x, int y, int c) { return static_cast<std::uint8_t>(x + 3 * y + 10 * c); }),
         0.0, 2.0},
        {"a broad bright blob",
         paint(64, 48,
               [](int x, int y, int) {
                   const int d = (x - 32) * (x - 32) + (y - 24) * (y - 24);
                   return static_cast<std::uint8_t>(d < 400 ? 250 - d / 2 : 50);
               }),
         0.0, 20.0},
        // +-20 less a box mean of about +-0.4: a variance near 20^2.
        {"checkerboard", checkersBelow(0), 350.0, 420.0},
    };
    for (const Case& c : cases) {
        const double v = detailVariance(c.image, all, 3);
        EXPECT_GE(v, c.low) << c.name;
        EXPECT_LE(v, c.high) << c.name;
    }
}

TEST(RenderStats, OnlyTheRegionCounts) {
    const RgbImage image = checkersBelow(24);
    EXPECT_GT(detailVariance(image, lowerPart(image, 0.5), 3), 300.0) << "the checkered half";
    EXPECT_LT(detailVariance(image, {0, 0, 64, 20}, 3), 1.0) << "the ramp above, clear of the checkers' squares";
    EXPECT_EQ(lowerPart(image, 0.5).y, 24);
    EXPECT_EQ(lowerPart(image, 0.5).height, 24);
    // Regions past the image are clipped; one outside it is empty.
    EXPECT_DOUBLE_EQ(detailVariance(image, {-10, 24, 100, 100}, 3), detailVariance(image, {0, 24, 64, 24}, 3));
    EXPECT_EQ(detailVariance(image, {64, 0, 10, 10}, 3), 0.0);
    EXPECT_EQ(detailVariance(RgbImage{}, {0, 0, 1, 1}, 3), 0.0);
}

TEST(RenderStats, ChangedShareCountsPixelsPastTheTolerance) {
    const RgbImage base = paint(10, 10, [](int x, int y, int c) { return static_cast<std::uint8_t>(100 + x + y + c); });
    // The first `pixels` pixels (row by row) get `delta` on one channel.
    const auto shifted = [&base](int pixels, int channel, int delta) {
        RgbImage b = base;
        for (int i = 0; i < pixels; ++i) b.pixels[static_cast<std::size_t>(3 * i + channel)] += static_cast<std::uint8_t>(delta);
        return b;
    };
    const PixelRegion all{0, 0, 10, 10};
    struct Case {
        const char* name;
        RgbImage other;
        PixelRegion region;
        double share;
    };
    const Case cases[] = {
        {"the same", base, all, 0.0},
        {"30 pixels, red +5", shifted(30, 0, 5), all, 0.3},
        {"30 pixels, blue -5", shifted(30, 2, -5), all, 0.3},
        {"30 pixels by the tolerance alone", shifted(30, 1, 4), all, 0.0},
        {"rows 0 to 2 changed, rows 2 to 9 counted", shifted(30, 0, 9), {0, 2, 10, 8}, 10.0 / 80.0},
        {"another size", paint(10, 9, [](int, int, int) { return std::uint8_t{0}; }), all, 1.0},
        {"an empty region", shifted(30, 0, 9), {0, 10, 10, 5}, 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(changedShare(base, c.other, c.region, 4), c.share) << c.name;
}

// A pattern without repeats: the shift found is the one applied, whichever
// way it goes, and an unmoved picture gives none.
TEST(RenderStats, BestShiftFindsTheMoveOfAPattern) {
    const auto pattern = [](int x, int y) {
        const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
        return static_cast<std::uint8_t>((h >> 7) % 200 + 20);
    };
    const RgbImage a = paint(80, 60, [&](int x, int y, int) { return pattern(x, y); });
    struct Case {
        int dx, dy;
    };
    for (const Case c : {Case{0, 0}, Case{5, -3}, Case{-7, 0}, Case{0, 6}, Case{-2, -2}}) {
        const RgbImage b = paint(80, 60, [&](int x, int y, int) { return pattern(x - c.dx, y - c.dy); });
        const Shift found = bestShift(a, b, {0, 0, 80, 60}, 8);
        EXPECT_EQ(found.dx, c.dx) << c.dx << "," << c.dy;
        EXPECT_EQ(found.dy, c.dy) << c.dx << "," << c.dy;
        EXPECT_EQ(found.meanDifference, 0.0);
    }
    EXPECT_LT(bestShift(a, paint(81, 60, [&](int x, int y, int) { return pattern(x, y); }), {0, 0, 80, 60}, 4)
                  .meanDifference,
              0.0);
    EXPECT_LT(bestShift(a, a, {0, 0, 80, 60}, 40).meanDifference, 0.0);  // no pixel is inside for every shift
}

}  // namespace
}  // namespace swell::host
