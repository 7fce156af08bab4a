// The shaded view: the texels sampled as a Direct3D sampler samples them, the
// example shader's lighting, the camera of the viewer, and a picture that does
// not depend on how many threads could be started.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

TEST(Sampler, TexelCentresReadTheTexelAndNeighboursBlend) {
    const SampledTexture ramp = sampledTexture(rampTexture(64));
    ASSERT_EQ(ramp.levels.size(), 8u);
    const auto s = [](int texel) { return static_cast<float>(texel) / 65535.0f; };
    const float centre = 0.5f / 128.0f;  // the centre of texel 0
    EXPECT_FLOAT_EQ(sampleTexture(ramp, centre + 64.0f / 128.0f, centre, 0.0f), s(32768));
    EXPECT_FLOAT_EQ(sampleTexture(ramp, centre + 65.0f / 128.0f, 0.3f, 0.0f), s(32768 + 64));
    // Halfway between columns 64 and 65, and the same one repeat along.
    const float half = sampleTexture(ramp, centre + 64.5f / 128.0f, centre, 0.0f);
    EXPECT_NEAR(half, s(32768 + 32), 1e-6);
    EXPECT_NEAR(sampleTexture(ramp, centre + 64.5f / 128.0f + 3.0f, centre - 2.0f, 0.0f), half, 1e-6);
    // A level of detail between two levels blends them.
    // (Near the ramp's seam, where the levels differ.)
    const float level2 = sampleTexture(ramp, 0.99f, 0.3f, 2.0f), level3 = sampleTexture(ramp, 0.99f, 0.3f, 3.0f);
    EXPECT_NE(level2, level3);
    EXPECT_NEAR(sampleTexture(ramp, 0.99f, 0.3f, 2.25f), level2 + (level3 - level2) * 0.25f, 1e-6);
    // Below 0 reads level 0, beyond the last level the last (NaN reads level 0).
    EXPECT_EQ(sampleTexture(ramp, 0.3f, 0.3f, -4.0f), sampleTexture(ramp, 0.3f, 0.3f, 0.0f));
    EXPECT_EQ(sampleTexture(ramp, 0.3f, 0.3f, 40.0f), sampleTexture(ramp, 0.3f, 0.3f, 7.0f));
    EXPECT_EQ(sampleTexture(ramp, 0.3f, 0.3f, std::nanf("")), sampleTexture(ramp, 0.3f, 0.3f, 0.0f));
}

TEST(Shading, GlintFollowsTheSunStrengthAndTheWaterColour) {
    const SampledTexture flat = sampledTexture(flatTexture());
    WaterLook look;
    look.sunVertical = 1.0f;
    look.sunHorizontal = 0.0f;
    float c[6][4];
    waterConstants(look, c);
    // Flat water mirrors a ray's height: the ray (x, -y, z) reflects to (x, y, z).
    const float towardsGlint[3] = {std::sin(1.0f), -std::cos(1.0f), 0.0f};
    const float away[3] = {-std::sin(1.0f), -std::cos(1.0f), 0.0f};
    const Rgb glint = shadePixel(flat, flat, c, towardsGlint, 0, 0);
    const Rgb dull = shadePixel(flat, flat, c, away, 0, 0);
    EXPECT_GT(glint.r, dull.r + 0.1f);

    WaterLook brighter = look;
    brighter.sunStrength = 2 * look.sunStrength;
    waterConstants(brighter, c);
    EXPECT_GT(shadePixel(flat, flat, c, towardsGlint, 0, 0).r, glint.r);

    WaterLook bluer = look;
    bluer.waterColour[2] = 0.9f;
    waterConstants(bluer, c);
    const Rgb bluerDull = shadePixel(flat, flat, c, away, 0, 0);
    EXPECT_GT(bluerDull.b, dull.b + 0.1f);
    EXPECT_FLOAT_EQ(bluerDull.r, dull.r);

    // A ray that rises sees the sky: the horizon colour, towards the zenith's.
    waterConstants(look, c);
    const float level[3] = {1.0f, 0.0f, 0.0f}, up[3] = {0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(shadePixel(flat, flat, c, level, 0, 0).b, look.skyHorizon[2]);
    EXPECT_FLOAT_EQ(shadePixel(flat, flat, c, up, 0, 0).b, look.skyZenith[2]);
}

TEST(Shading, FlatWaterIsMirrorSymmetricWithTheGlitterAhead) {
    WaterLook look;
    look.sunVertical = 1.2f;
    look.sunHorizontal = 0.7f;
    look.eyeYaw = 0.7f;       // the camera faces the sun's azimuth
    look.sunStrength = 1.0f;  // no pixel saturates, so the peak is one place
    const SampledTexture flat = sampledTexture(flatTexture());
    const RgbImage image = renderWater(flat, flat, look, 64, 36);
    WaterLook noSun = look;
    noSun.sunStrength = 0.0f;
    const RgbImage unlit = renderWater(flat, flat, noSun, 64, 36);
    int brightestX = -1, brightest = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < 3; ++c) ASSERT_EQ(image.at(x, y)[c], image.at(image.width - 1 - x, y)[c]) << x << "," << y;
            const int glint = image.at(x, y)[0] - unlit.at(x, y)[0];  // the sun's own share
            if (glint > brightest) {
                brightest = glint;
                brightestX = x;
            }
        }
    // Facing the sun's azimuth, the camera sees the glint on the middle columns.
    EXPECT_TRUE(brightestX == 31 || brightestX == 32) << brightestX << " of " << brightest;
    // The top row is sky: bluer than red.
    EXPECT_GT(image.at(0, 0)[2], image.at(0, 0)[0]);
}

TEST(Shading, ThePictureDoesNotDependOnTheThreadsThatStarted) {
    const SampledTexture ramp = sampledTexture(rampTexture(300));
    const WaterLook look;
    const RgbImage all = renderWater(ramp, ramp, look, 96, 54);
    // A system that refuses every thread, or all but two: the calling thread
    // renders the bands left over.
    for (int threads : {0, 2}) {
        limitRenderThreadsForTesting(threads);
        const RgbImage fewer = renderWater(ramp, ramp, look, 96, 54);
        limitRenderThreadsForTesting(-1);
        EXPECT_TRUE(fewer.pixels == all.pixels) << threads << " threads";
    }
}

TEST(Shading, ExtremeEntriesGiveADefinedPicture) {
    // Whatever values the table holds, infinities included, no conversion may
    // overflow (the sanitizer build checks every float-to-integer conversion).
    struct Case {
        const char* what;
        void (*change)(WaterLook&);
    };
    const float inf = std::numeric_limits<float>::infinity();
    static float s_inf;
    s_inf = inf;
    const Case cases[] = {
        {"huge scale", [](WaterLook& l) { l.noiseScale = 3e38f; }},
        {"infinite scale", [](WaterLook& l) { l.noiseScale = s_inf; }},
        {"huge strength", [](WaterLook& l) { l.noiseStrength = 3e38f; }},
        {"infinite strength", [](WaterLook& l) { l.noiseStrength = s_inf; }},
        {"negative strength", [](WaterLook& l) { l.noiseStrength = -3e38f; }},
        {"huge elevation", [](WaterLook& l) { l.eyeHeight = 3e38f; }},
        {"camera under water", [](WaterLook& l) { l.eyeHeight = -5; }},
        {"zero scale", [](WaterLook& l) { l.noiseScale = 0; }},
        {"huge shininess", [](WaterLook& l) { l.sunShininess = 3e38f; }},
        {"negative sun strength", [](WaterLook& l) { l.sunStrength = -1e30f; }},
        {"infinite sun angle", [](WaterLook& l) { l.sunHorizontal = s_inf; }},
    };
    const SampledTexture ramp = sampledTexture(rampTexture(300));
    for (const Case& c : cases) {
        WaterLook look;
        c.change(look);
        const RgbImage image = renderWater(ramp, ramp, look, 32, 18);
        EXPECT_EQ(image.pixels.size(), 32u * 18u * 3u) << c.what;
    }
}

}  // namespace
}  // namespace swell::preview
