// The shaded view: heights and slopes from the texels, the sixteen-fold
// detail texture, and the sun's entries steering the picture.
#include <gtest/gtest.h>

#include <cmath>

#include "preview/shading.h"

namespace swell::preview {
namespace {

// A texture whose level 0 rises by `step` texels per column (wrapping), with
// its mip levels reduced the way the texture code reduces them.
std::vector<Grey16Image> rampTexture(int step) {
    std::vector<Grey16Image> levels;
    Grey16Image level0(128, 128);
    std::vector<std::int32_t> heights(128 * 128);
    for (int r = 0; r < 128; ++r)
        for (int k = 0; k < 128; ++k) heights[static_cast<std::size_t>(r * 128 + k)] = step * (k - 64);
    for (int side = 128; side >= 1; side /= 2) {
        Grey16Image image(side, side);
        for (int i = 0; i < side * side; ++i)
            image.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(heights[static_cast<std::size_t>(i)] + 32768);
        levels.push_back(image);
        if (side == 1) break;
        std::vector<std::int32_t> next(static_cast<std::size_t>(side * side / 4));
        for (int r = 0; r < side / 2; ++r)
            for (int k = 0; k < side / 2; ++k) {
                const auto h = [&](int rr, int kk) { return heights[static_cast<std::size_t>(rr * side + kk)]; };
                next[static_cast<std::size_t>(r * side / 2 + k)] =
                    (h(2 * r, 2 * k) + h(2 * r, 2 * k + 1) + h(2 * r + 1, 2 * k) + h(2 * r + 1, 2 * k + 1)) >> 2;
            }
        heights = next;
    }
    return levels;
}

std::vector<Grey16Image> flatTexture() { return rampTexture(0); }

TEST(HeightChain, TexelsBecomeHeightsAndNeighbourSlopes) {
    const HeightChain chain = buildHeightChain(rampTexture(64));
    ASSERT_EQ(chain.levels.size(), 8u);
    const HeightLevel& top = chain.levels[0];
    EXPECT_EQ(top.height[64], 0.0f);                   // texel 32768
    EXPECT_EQ(top.height[64 + 128 * 5], 0.0f);         // every row alike
    EXPECT_EQ(top.height[0], -64 * 64 / 16384.0f);     // texel 28672
    EXPECT_EQ(top.height[127], 63 * 64 / 16384.0f);
    // Central difference, per cell: 64 texels a column.
    EXPECT_FLOAT_EQ(top.slopeX[10], 64 / 16384.0f);
    EXPECT_FLOAT_EQ(top.slopeZ[10], 0.0f);
    // On level 2 a texel spans four cells: the slope per cell is the same.
    EXPECT_FLOAT_EQ(chain.levels[2].slopeX[5], 64 / 16384.0f);
}

TEST(HeightChain, SamplesBlendNeighboursAndLevels) {
    const HeightChain chain = buildHeightChain(rampTexture(64));
    const double perCell = 64 / 16384.0;
    EXPECT_DOUBLE_EQ(sampleChain(chain, 64, 3, 0).height, 0.0);
    EXPECT_DOUBLE_EQ(sampleChain(chain, 64.5, 3, 0).height, 0.5 * perCell);  // halfway to the next column
    EXPECT_DOUBLE_EQ(sampleChain(chain, 64 + 128, 3, 0).height, 0.0);        // wraps every 128 cells
    EXPECT_DOUBLE_EQ(sampleChain(chain, 64 - 128, 3, 0).height, 0.0);
    // On a straight ramp every level agrees away from the wrap.
    EXPECT_NEAR(sampleChain(chain, 60, 3, 2.5).slopeX, perCell, 1e-9);
}

TEST(Surface, DetailTextureRunsSixteenTimesFasterAndSteeper) {
    WaterLook look;
    look.strength = 0.5;
    look.scale = 0.25;
    const HeightChain ramp = buildHeightChain(rampTexture(64)), flat = buildHeightChain(flatTexture());
    const double perCell = 64 / 16384.0;
    // A footprint well below a cell of texture 1 reads level 0 of both.
    const double fine = 0.001;

    // World x = 4 is cell 1 of texture 0 and cell 16 of texture 1.
    const Sample coarse = surfaceAt(ramp, flat, look, 4.0 * (64 - 10) + 0.0, 8.0, fine);
    EXPECT_NEAR(coarse.slopeX, look.strength * look.scale * perCell, 1e-12);
    EXPECT_NEAR(coarse.slopeZ, 0.0, 1e-12);
    EXPECT_NEAR(coarse.height, look.strength * (-10 * perCell), 1e-9);

    const Sample detail = surfaceAt(flat, ramp, look, 4.0 * (4 - 0.625), 8.0, fine);  // texture-1 cell 54
    EXPECT_NEAR(detail.slopeX, look.strength * look.scale * 16 * perCell, 1e-12);
    EXPECT_NEAR(detail.height, look.strength * (-10 * perCell), 1e-9);
}

TEST(Shading, SunGlintFollowsTheSunAndItsEntries) {
    WaterLook look;
    look.sun = {std::sin(1.0), std::cos(1.0), 0.0};
    const Vec up{0, 1, 0};
    // The mirror ray of the sun, and one reflecting away from it.
    // Flat water mirrors a ray's height: the eye ray (x, -y, z) reflects to (x, y, z).
    const Vec towardsGlint{look.sun.x, -look.sun.y, look.sun.z};
    const Vec away{-look.sun.x, -look.sun.y, -look.sun.z};
    double glint[3], dull[3];
    shadeWater(look, up, towardsGlint, glint);
    shadeWater(look, up, away, dull);
    EXPECT_GT(glint[0], dull[0] + 0.1);

    WaterLook brighter = look;
    brighter.sunStrength = 2 * look.sunStrength;
    double brighterGlint[3];
    shadeWater(brighter, up, towardsGlint, brighterGlint);
    EXPECT_GT(brighterGlint[0], glint[0]);

    WaterLook bluer = look;
    bluer.water[2] = 0.9;
    double bluerDull[3];
    shadeWater(bluer, up, away, bluerDull);
    EXPECT_GT(bluerDull[2], dull[2] + 0.1);
    EXPECT_DOUBLE_EQ(bluerDull[0], dull[0]);
}

TEST(Shading, FlatWaterIsMirrorSymmetricWithTheGlitterAhead) {
    WaterLook look;
    look.sun = {std::sin(1.2) * std::cos(0.7), std::cos(1.2), std::sin(1.2) * std::sin(0.7)};
    look.sunStrength = 1.0;  // no pixel saturates, so the peak is one place
    const HeightChain flat = buildHeightChain(flatTexture());
    const RgbImage image = renderWater(flat, flat, look, 64, 36);
    int brightestX = -1, brightest = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < 3; ++c) ASSERT_EQ(image.at(x, y)[c], image.at(image.width - 1 - x, y)[c]) << x << "," << y;
            if (y >= image.height / 2 && image.at(x, y)[0] > brightest) {  // the water half
                brightest = image.at(x, y)[0];
                brightestX = x;
            }
        }
    // The camera faces the sun's azimuth, so the glint sits on the middle columns.
    EXPECT_TRUE(brightestX == 31 || brightestX == 32) << brightestX << " of " << brightest;
    // The top row is sky: bluer than red.
    EXPECT_GT(image.at(0, 0)[2], image.at(0, 0)[0]);
}

TEST(Shading, ExtremeEntriesGiveADefinedPicture) {
    // Whatever finite values the table holds, no conversion may overflow (the
    // sanitizer build checks every float-to-integer conversion).
    struct Case {
        const char* what;
        void (*change)(WaterLook&);
    };
    const Case cases[] = {
        {"huge scale", [](WaterLook& l) { l.scale = 3e38; }},
        {"huge strength", [](WaterLook& l) { l.strength = 3e38; }},
        {"negative strength", [](WaterLook& l) { l.strength = -3e38; }},
        {"huge elevation", [](WaterLook& l) { l.elevation = 3e38; }},
        {"camera under water", [](WaterLook& l) { l.elevation = -5; }},
        {"zero scale", [](WaterLook& l) { l.scale = 0; }},
        {"huge shininess", [](WaterLook& l) { l.shininess = 3e38; }},
        {"negative sun strength", [](WaterLook& l) { l.sunStrength = -1e30; }},
    };
    const HeightChain ramp = buildHeightChain(rampTexture(300));
    for (const Case& c : cases) {
        WaterLook look;
        look.sun = {std::sin(1.0), std::cos(1.0), 0.0};
        c.change(look);
        const RgbImage image = renderWater(ramp, ramp, look, 32, 18);
        EXPECT_EQ(image.pixels.size(), 32u * 18u * 3u) << c.what;
    }
}

}  // namespace
}  // namespace swell::preview
