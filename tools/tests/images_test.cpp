// Image layouts, PNG round trips, the GIF palette, the clock and the progress bar.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/png_writer.h"
#include "preview/gif_writer.h"
#include "preview/images.h"
#include "preview/png_io.h"
#include "preview/progress.h"
#include "preview/run.h"
#include "preview/session.h"
#include "tool_runner.h"

namespace swell::preview {
namespace {

using test::listFolder;
using test::TempDir;

TEST(Png, SixteenBitGreyKeepsEveryValue) {
    // Both bytes of every sample must survive: PNG stores the high byte first.
    Grey16Image image(4, 3);
    // Most of these change when their two bytes are swapped (255 becomes 0xFF00, 256 becomes 1,
    // 0x1234 becomes 0x3412), so a writer or reader with the wrong byte order fails. 0 and 65535
    // read the same either way and cover the ends of the range.
    const std::uint16_t values[12] = {0, 1, 255, 256, 32767, 32768, 32769, 0x1234, 0xFF00, 0x00FF, 65534, 65535};
    for (int i = 0; i < 12; ++i) image.pixels[static_cast<std::size_t>(i)] = values[i];
    TempDir dir;
    std::string error;
    ASSERT_TRUE(png::writePng(dir / "grey.png", image, error)) << error;
    DecodedPng back;
    ASSERT_TRUE(readPng(dir / "grey.png", back, error)) << error;
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.channels, 1);
    EXPECT_EQ(back.bitDepth, 16);
    EXPECT_EQ(back.samples, image.pixels);
    // The folder holds the finished file alone, so a temporary left beside it would fail here.
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"grey.png"});
}

TEST(Png, RgbRowsKeepTheirOrder) {
    RgbImage image(3, 2);
    // Red tells the column (0, 10, 20), green the row (100, 101) and blue the pixel's index (0 to
    // 5), so swapped rows, columns or channels cannot cancel out.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.set(x, y, static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(100 + y), static_cast<std::uint8_t>(x + 3 * y));
    TempDir dir;
    std::string error;
    ASSERT_TRUE(png::writePng(dir / "rgb.png", image, error)) << error;
    DecodedPng back;
    ASSERT_TRUE(readPng(dir / "rgb.png", back, error)) << error;
    ASSERT_EQ(back.channels, 3);
    ASSERT_EQ(back.bitDepth, 8);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) EXPECT_EQ(back.samples[i], image.pixels[i]) << i;
}

TEST(Png, UnwritableFolderNamesTheFileAndLeavesNothing) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(png::writePng(dir / "missing/grey.png", Grey16Image(2, 2), error));
    // The whole message is compared: the full path, then the system's own reason. The missing
    // parent folder must not be created on the way.
    EXPECT_EQ(error, "cannot write '" + (dir / "missing/grey.png") + "': No such file or directory");
    EXPECT_TRUE(listFolder(dir.path()).empty());
}

TEST(Images, MipChainSitsSideBySideAlongTheTop) {
    std::vector<Grey16Image> levels;
    // Sides run 8, 4, 2, 1 and stop when 1 / 2 gives 0. Values start at 1 because 0 is what the
    // chain holds where no level lies.
    for (int side = 8, value = 1; side >= 1; side /= 2, ++value) levels.emplace_back(side, side, static_cast<std::uint16_t>(value));
    const Grey16Image chain = mipChainImage(levels);
    ASSERT_EQ(chain.width, 8 + 4 + 2 + 1);
    ASSERT_EQ(chain.height, 8);
    EXPECT_EQ(chain.at(7, 7), 1);    // level 0 fills its square
    EXPECT_EQ(chain.at(8, 0), 2);    // level 1 starts at x = 8
    EXPECT_EQ(chain.at(11, 3), 2);
    EXPECT_EQ(chain.at(8, 4), 0);    // below level 1: nothing
    EXPECT_EQ(chain.at(12, 1), 3);   // level 2 at x = 12
    EXPECT_EQ(chain.at(14, 0), 4);   // the 1 x 1 level last
    EXPECT_EQ(chain.at(14, 1), 0);
}

TEST(Images, ContactSheetPlacesFramesInReadingOrder) {
    std::vector<RgbImage> frames;
    // Frame n is a flat red of 50 * n, so one red sample tells which frame was placed there.
    for (int n = 0; n < 5; ++n) {
        RgbImage f(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) f.set(x, y, static_cast<std::uint8_t>(50 * n), 0, 0);
        frames.push_back(f);
    }
    EXPECT_EQ(sheetColumns(5), 3);
    const std::vector<std::string> labels = {"0", "1", "2", "3", "4"};
    const RgbImage sheet = contactSheet(frames, labels, 3, 1);
    constexpr int kStrip = 20;  // the label strip below each frame
    const int cell = 2 + kStrip;
    // Three frames 4 wide with a 1-pixel gap before, between and after them make 16. In height,
    // two cells of 22 and three gaps make 47.
    ASSERT_EQ(sheet.width, 3 * 4 + 4);
    ASSERT_EQ(sheet.height, 2 * cell + 3);
    EXPECT_EQ(sheet.at(1, 1)[0], 0);      // frame 0, top left
    // Column c starts at x = 1 + c * (4 + 1), which gives 1, 6 and 11. The second row starts at y
    // = 1 + 22 + 1 = 24.
    EXPECT_EQ(sheet.at(6, 1)[0], 50);     // frame 1 right of it
    EXPECT_EQ(sheet.at(11, 2)[0], 100);   // frame 2 ends the first row
    EXPECT_EQ(sheet.at(1, 1 + cell + 1)[0], 150);  // frame 3 starts the second row
    EXPECT_EQ(sheet.at(6, 1 + cell + 2)[0], 200);
    EXPECT_EQ(sheet.at(11, 1 + cell + 1)[0], 24);  // the empty sixth place is border
    // Each frame's label is written in the strip below it.
    int lit = 0;
    // Frame 0 covers rows 1 and 2, so the scan starts at row 3, in its strip. Its own red is 0 and
    // the border's is 24, so a red above 200 can only come from the label.
    for (int y = 3; y < cell; ++y)
        for (int x = 1; x < 5; ++x) lit += sheet.at(x, y)[0] > 200;
    EXPECT_GT(lit, 0);
}

TEST(Images, SheetShowsAFewFramesSpreadFromFirstToLast) {
    // With no more frames than the limit, all are shown.
    EXPECT_EQ(sheetPicks(5, 12), (std::vector<int>{0, 1, 2, 3, 4}));
    // Pick i is i * 59 / 11 rounded to the nearest: i = 1 gives 5.36, so 5, and i = 2 gives 10.73,
    // so 11. The first and last frames are both included.
    EXPECT_EQ(sheetPicks(60, 12), (std::vector<int>{0, 5, 11, 16, 21, 27, 32, 38, 43, 48, 54, 59}));
    // A single pick is the last frame, not the first.
    EXPECT_EQ(sheetPicks(256, 1), (std::vector<int>{255}));
    EXPECT_TRUE(sheetPicks(0, 12).empty());
}

TEST(Gif, FewColoursAreKeptExactlyEnough) {
    // Two flat colours: each maps to an entry within the 5-bit bin's reach.
    RgbImage a(4, 4), b(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            a.set(x, y, 200, 30, 40);
            // The left half repeats the colour of a and the right half brings in the second one,
            // so the two frames share one colour and differ in the other.
            b.set(x, y, x < 2 ? 200 : 10, x < 2 ? 30 : 90, x < 2 ? 40 : 250);
        }
    const IndexedFrames q = quantise({a, b});
    ASSERT_EQ(q.indices.size(), 2u);
    ASSERT_EQ(q.palette.size(), 6u);  // exactly the two colours in use
    const auto colour = [&](std::uint8_t index, int c) { return static_cast<int>(q.palette[3u * index + static_cast<unsigned>(c)]); };
    const int first[3] = {200, 30, 40}, second[3] = {10, 90, 250};
    for (int c = 0; c < 3; ++c) {
        // A 5-bit bin spans 8 levels, so its middle is at most 4 from any value in it: 200 lies in
        // 200 to 207, whose middle is 204.
        EXPECT_LE(std::abs(colour(q.indices[0][0], c) - first[c]), 4);
        EXPECT_LE(std::abs(colour(q.indices[1][3], c) - second[c]), 4);
    }
    EXPECT_EQ(q.indices[0][0], q.indices[1][0]);  // one palette for every frame
    EXPECT_NE(q.indices[1][0], q.indices[1][3]);
}

TEST(Gif, DelayFollowsTheFrameSpacing) {
    // The delay is 100 * spacing / fps in hundredths of a second: 400 / 60 here, 300 / 30 on the
    // next line. The third case comes to 0.1 and is raised to 2.
    EXPECT_EQ(gifDelayCentiseconds(4, 60.0f), 7);    // 6.67 rounds to 7
    EXPECT_EQ(gifDelayCentiseconds(3, 30.0f), 10);
    EXPECT_EQ(gifDelayCentiseconds(1, 1000.0f), 2);  // viewers ignore faster delays
}

TEST(Clock, UpdateTimesAreTheFloorOfKThousandthsOverFps) {
    struct Case {
        std::int64_t k;
        float fps;
        std::uint32_t ms;
    };
    // Each time comes from k itself, not from adding up a rounded step: at 60 fps update 3 is at
    // 50 ms, where three steps of 16 would give 48. At 24.5 fps update 1 is at 40.8 ms, floored to
    // 40. The last case is 5000000000 - 4294967296 = 705032704.
    const Case cases[] = {
        {0, 60.0f, 0},     {1, 60.0f, 16},    {2, 60.0f, 33},         {3, 60.0f, 50},
        {60, 60.0f, 1000}, {1, 24.5f, 40},    {49, 24.5f, 2000},      {7, 1000.0f, 7},
        {3, 0.5f, 6000},   {1, 3000.0f, 0},   {5000000, 1.0f, 705032704u},  // 5e9 ms wraps past 2^32
    };
    for (const Case& c : cases) EXPECT_EQ(updateTimeMs(c.k, c.fps), c.ms) << c.k << " at " << c.fps;
}

TEST(Files, FrameNamesGrowWithTheRun) {
    // The number is padded to at least four digits, and to more when the run's length needs them:
    // a run of 10000 gives frame 12 five digits, so names of one run sort in frame order.
    EXPECT_EQ(frameFileName(4, 240), "frame_0004.png");
    EXPECT_EQ(frameFileName(9999, 9999), "frame_9999.png");
    EXPECT_EQ(frameFileName(12, 10000), "frame_00012.png");
}

TEST(Progress, LineShowsBarPercentAndCount) {
    EXPECT_EQ(progressLine("run", 0, 10, 10), "run [..........]   0%  0/10");
    EXPECT_EQ(progressLine("run", 5, 10, 10), "run [#####.....]  50%  5/10");
    EXPECT_EQ(progressLine("run", 10, 10, 10), "run [##########] 100%  10/10");
    // A count past the total is held at the total, in the bar, the percentage and the figures
    // alike.
    EXPECT_EQ(progressLine("run", 12, 10, 4), "run [####] 100%  10/10");
}

TEST(Progress, DrawsOnlyWhenEnabledAndWipesItsLine) {
    std::FILE* enabledStream = std::tmpfile();
    std::FILE* disabledStream = std::tmpfile();
    ASSERT_NE(enabledStream, nullptr);
    ASSERT_NE(disabledStream, nullptr);
    {
        // Both bars live in an inner scope so that their destructors have run before the streams
        // are read.
        Progress on("run", 4, true, std::chrono::milliseconds(0), enabledStream);
        Progress off("run", 4, false, std::chrono::milliseconds(0), disabledStream);
        for (int k = 1; k <= 4; ++k) {
            // The phase is set before the update that should show it, and the empty string clears
            // it again, so update 4 is drawn with the plain label.
            on.setPhase(k == 3 ? "writing" : "");
            on.update(k);
            off.update(k);
        }
    }
    // Closes the stream after reading it, so it can be called just once for each stream.
    const auto contents = [](std::FILE* f) {
        std::string text;
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
        std::fclose(f);
        return text;
    };
    const std::string drawn = contents(enabledStream);
    // Carriage return and the erase-to-end-of-line sequence come before each line, so a shorter
    // line leaves no tail of a longer one, as when "run (writing)" gives way to "run".
    EXPECT_NE(drawn.find("\r\033[K" + progressLine("run", 2, 4, 40)), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\r\033[K" + progressLine("run", 4, 4, 40)), std::string::npos) << drawn;
    // The writing phase shows once it begins.
    EXPECT_NE(drawn.find("\r\033[K" + progressLine("run (writing)", 3, 4, 40)), std::string::npos) << drawn;
    // The last four characters are the wipe itself with no bar after it, which leaves the terminal
    // line empty for whatever prints next.
    EXPECT_EQ(drawn.substr(drawn.size() - 4), "\r\033[K");
    // A disabled bar writes nothing at all, not even the closing wipe.
    EXPECT_EQ(contents(disabledStream), "");
}

}  // namespace
}  // namespace swell::preview
