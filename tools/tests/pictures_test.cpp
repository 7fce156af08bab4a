// The preview's pictures for the eye: an 8-bit contrast-stretched view beside
// every raw 16-bit image, and --width/--height for every picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "preview/images.h"
#include "preview/options.h"
#include "preview/png_io.h"
#include "preview/run.h"
#include "tool_runner.h"

namespace swell::preview {
namespace {

using test::runTool;
using test::TempDir;

// Checks the stretch from 16-bit texels to 8-bit greys, first on a hand-made row of four texels
// and then on the PNGs a real run writes. The run-based tests start the tool in a temporary
// folder, require status 0, then decode the files it left and compare their sizes or samples with
// values worked out here. The recomputed views go through stretchedView itself, so the hand-worked
// numbers are what pin down its arithmetic. The memory limit is tested on the argument parser
// alone, so nothing that large is rendered.
TEST(StretchedView, MapsTheRangeToBlackAndWhite) {
    Grey16Image image(4, 1);
    image.pixels = {100, 150, 200, 300};
    struct Case {
        std::uint16_t low, high;
        std::vector<std::uint8_t> expected;
    };
    // A grey is (texel - low) / (high - low) * 255, rounded: in the first case texel 200 is 100 /
    // 200 of the way, 127.5, which becomes 128.
    const Case cases[] = {
        {100, 300, {0, 64, 128, 255}},  // 50 / 200 of the way is 63.75
        {150, 200, {0, 0, 255, 255}},   // outside the range: clamped
        {200, 200, {128, 128, 128, 128}},  // no width: mid grey
    };
    for (const Case& c : cases) {
        const Grey8View view = stretchedView(image, c.low, c.high);
        EXPECT_EQ(view.width, 4);
        EXPECT_EQ(view.height, 1);
        EXPECT_EQ(view.pixels, c.expected) << c.low << ".." << c.high;
    }
    // Both start at a value the image doesn't hold, so a texelRange that left either one untouched
    // would fail.
    std::uint16_t low = 0, high = 0;
    texelRange(image, low, high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 300);
}

// Each view is the stretch of its raw image over level 0's range: its darkest
// texel black, its brightest white.
TEST(StretchedView, EveryRawImageHasItsView) {
    TempDir out;
    const auto run = runTool({"--frames", "12", "--every", "12", "--out", out.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (int t = 0; t < 2; ++t) {
        // Both pairs must deduce to the same type, or the braced list won't compile.
        for (const auto& [raw, view] : {std::pair{kTextureFiles[t], kTextureViewFiles[t]}, std::pair{kMipFiles[t], kMipViewFiles[t]}}) {
            DecodedPng rawPng, viewPng;
            std::string why;
            ASSERT_TRUE(readPng(out / raw, rawPng, why)) << why;
            ASSERT_TRUE(readPng(out / view, viewPng, why)) << why;
            EXPECT_EQ(rawPng.bitDepth, 16) << raw;
            EXPECT_EQ(viewPng.bitDepth, 8) << view;
            EXPECT_EQ(viewPng.channels, 1) << view;
            ASSERT_EQ(viewPng.width, rawPng.width) << view;
            ASSERT_EQ(viewPng.height, rawPng.height) << view;
            // The range comes from level 0 even when raw is the mip picture; stretching that one
            // over its own extremes could give other greys.
            DecodedPng level0;
            ASSERT_TRUE(readPng(out / kTextureFiles[t], level0, why)) << why;
            Grey16Image image(rawPng.width, rawPng.height);
            std::uint16_t low = 0xFFFF, high = 0;
            for (std::uint16_t s : level0.samples) low = std::min(low, s), high = std::max(high, s);
            // A flat texture would take the zero-width branch, mid grey everywhere, and the
            // comparison would say nothing about the stretch.
            ASSERT_LT(low, high) << "texture " << t << " is flat";
            image.pixels.assign(rawPng.samples.begin(), rawPng.samples.end());
            const Grey8View expected = stretchedView(image, low, high);
            // This form of std::equal has no end for the second range, so it relies on the
            // matching width and height asserted above.
            EXPECT_TRUE(std::equal(viewPng.samples.begin(), viewPng.samples.end(), expected.pixels.begin()))
                << view << " is not the stretch of " << raw;
        }
    }
}

// The animation frames, the contact sheet's frames and the GIF take the size
// asked for; without one they keep 320 x 180 while the shaded view is 640 x 360.
TEST(PictureSize, EveryPictureTakesTheSizeAskedFor) {
    struct Case {
        std::vector<std::string> size;
        int frameWidth, frameHeight, shadedWidth, shadedHeight;
    };
    // A lone --width replaces only the width, but the frames then take 360 as their height, not
    // their usual 180.
    const Case cases[] = {
        {{}, kFrameWidth, kFrameHeight, 640, 360},
        {{"--width", "200", "--height", "96"}, 200, 96, 200, 96},
        {{"--width", "48"}, 48, 360, 48, 360},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps pictures of the previous size from being read by
        // mistake.
        TempDir out;
        std::vector<std::string> args = {"--frames", "4", "--every", "2", "--out", out.path()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const auto run = runTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        DecodedPng frame, shaded, sheet;
        std::string why;
        ASSERT_TRUE(readPng(out / frameFileName(2, 4), frame, why)) << why;
        ASSERT_TRUE(readPng(out / kShadedFile, shaded, why)) << why;
        ASSERT_TRUE(readPng(out / kSheetFile, sheet, why)) << why;
        EXPECT_EQ(frame.width, c.frameWidth);
        EXPECT_EQ(frame.height, c.frameHeight);
        EXPECT_EQ(shaded.width, c.shadedWidth);
        EXPECT_EQ(shaded.height, c.shadedHeight);
        // Two frames side by side, with the gaps around them.
        EXPECT_GT(sheet.width, 2 * c.frameWidth);
        // The gaps may add up to at most 31 pixels. Even at width 48 a third column would be
        // caught: 144 is past the limit of 128.
        EXPECT_LT(sheet.width, 2 * c.frameWidth + 32);
        EXPECT_GT(sheet.height, c.frameHeight);
#ifdef SWELL_PREVIEW_GIF
        const std::string gif = test::readFile(out / kGifFile);
        ASSERT_GE(gif.size(), 10u);
        // A GIF stores its width at bytes 6 and 7, low byte first: 320 is 0x40, 0x01, so 64 | 256.
        // Without the unsigned casts, a byte such as 200 could turn negative where char is signed.
        EXPECT_EQ(static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7]) << 8, c.frameWidth);
        EXPECT_EQ(static_cast<unsigned char>(gif[8]) | static_cast<unsigned char>(gif[9]) << 8, c.frameHeight);
#endif
    }
}

TEST(PictureSize, FramesThatWouldNotFitInMemoryAreRefused) {
    // 240 / 4 gives 60 frames, and 8192 x 8192 at 3 bytes a pixel is 192 MiB, hence 11520 MiB.
    const ParseResult parsed =
        parseArguments({"--frames", "240", "--every", "4", "--width", "8192", "--height", "8192"});
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find("60 animation frames of 8192 x 8192 would take 11520 MiB"), std::string::npos)
        << parsed.error;
    // The same size passes with a single frame, so the refusal depends on the total and not on the
    // dimensions.
    EXPECT_TRUE(parseArguments({"--frames", "4", "--every", "4", "--width", "8192", "--height", "8192"}).ok);
}

}  // namespace
}  // namespace swell::preview
