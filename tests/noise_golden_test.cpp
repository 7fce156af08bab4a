// The generator's figures at their source: draws, base frames, amplitudes,
// blend weights, octave frames and packed maps of a fresh generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "noise/random_source.h"
#include "support/generator_fixture.h"
#include "support/manual_clock.h"

namespace swell {
namespace {

using test::FreshGenerator;
using test::GeneratorSetup;
using test::ManualClock;

TEST(RandomSource, FirstDrawsFromTheInitialState) {
    resetRandomState();
    EXPECT_EQ(drawRandom(), 41u);
    EXPECT_EQ(drawRandom(), 18467u);
    EXPECT_EQ(drawRandom(), 6334u);
}

TEST(RandomSource, EveryThreadStartsFromTheInitialState) {
    resetRandomState();
    for (int i = 0; i < 1000; ++i) drawRandom();
    std::uint32_t first = 0, second = 0;
    std::thread([&] {
        first = drawRandom();
        second = drawRandom();
    }).join();
    EXPECT_EQ(first, 41u);
    EXPECT_EQ(second, 18467u);
    // The main thread's sequence went on undisturbed.
    std::uint32_t state = kRandomInitialState;
    for (int i = 0; i < 1001; ++i) state = nextRandomState(state);
    EXPECT_EQ(drawRandom(), randomValue(state));
}

TEST(BaseFrames, GoldenCells) {
    FreshGenerator g;
    const std::int32_t firstRow[] = {-17234, -6288, -7452, 7656};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(g->baseFrames[0][0][x], firstRow[x]) << "column " << x;
    EXPECT_EQ(g->baseFrames[255][15][15], 8247);
}

TEST(BaseFrames, SmoothingWrapsInsideEachFrame) {
    // Recompute cells at the corners from the draws themselves, with the
    // neighbours taken from the opposite edges of the same frame.
    FreshGenerator g;
    resetRandomState();
    float v[2][16][16];
    for (auto& frame : v)
        for (auto& row : frame)
            for (float& value : row) {
                const float t = static_cast<float>(drawRandom() / 32767.0);
                value = static_cast<float>((t - 0.5) * 4.0);
            }
    auto expected = [&](int f, int y, int x) {
        const int ym = (y + 15) % 16, yp = (y + 1) % 16, xm = (x + 15) % 16, xp = (x + 1) % 16;
        double s = v[f][ym][xm];
        s = s + v[f][ym][x];
        s = s + v[f][ym][xp];
        s = s + v[f][y][xm];
        s = s + 6.0 * v[f][y][x];
        s = s + v[f][y][xp];
        s = s + v[f][yp][xm];
        s = s + v[f][yp][x];
        s = s + v[f][yp][xp];
        const float h = static_cast<float>(s * static_cast<double>(0.0714285746216774f));
        return static_cast<std::int32_t>(static_cast<double>(h) * 16384.0);
    };
    for (int f = 0; f < 2; ++f)
        for (auto [y, x] : {std::pair{0, 0}, {0, 15}, {15, 0}, {15, 15}, {7, 8}})
            EXPECT_EQ(g->baseFrames[f][y][x], expected(f, y, x)) << f << " " << y << " " << x;
}

TEST(BaseFrames, ValuesStayWithinTheNoiseRange) {
    FreshGenerator g;
    for (auto& frame : g->baseFrames)
        for (auto& row : frame)
            for (std::int32_t value : row) {
                ASSERT_GE(value, -32768);
                ASSERT_LE(value, 32768);
            }
}

TEST(BaseFrames, ASecondGeneratorOnTheSameThreadContinuesTheSequence) {
    FreshGenerator g;
    ParameterTable table;
    NoiseGenerator* second = new NoiseGenerator(64, 64, &table, nullptr);
    EXPECT_NE(std::memcmp(g->baseFrames, second->baseFrames, sizeof g->baseFrames), 0);
    delete second;
}

TEST(Construction, StartsTheClockAndLeavesEverythingElseAtZero) {
    ManualClock clock(123456);
    FreshGenerator g({.size = 77});
    EXPECT_EQ(g->lastTickMs, 123456u);
    EXPECT_EQ(g->octaveCount, 0);
    EXPECT_EQ(g->elapsedTime, 0.0);
    EXPECT_EQ(g->grid.width, 77);
    EXPECT_EQ(g->grid.height, 77);
    EXPECT_EQ(g->grid.floatWidth, 77.0f);
    EXPECT_EQ(g->grid.vertices, nullptr);
    EXPECT_EQ(g->mapCursor, &g->packedMaps[0][0][0]);
    EXPECT_EQ(g->textures[0], nullptr);
    for (auto& map : g->packedMaps)
        for (auto& row : map)
            for (std::int32_t value : row) ASSERT_EQ(value, 0);
}

// Falloff 0.5, 8 octaves, animation time 0: the published first cells.
class PausedAtTimeZero : public ::testing::Test {
protected:
    void SetUp() override {
        g.table.setBool(PARAM_PAUSED, true);
        g->animateOctaves();
    }
    ManualClock clock{0};
    FreshGenerator g;
};

TEST_F(PausedAtTimeZero, AmplitudesAreTheNormalisedPowersOfTheFalloff) {
    EXPECT_EQ(g->octaveCount, 8);
    EXPECT_EQ(g->elapsedTime, 0.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g->amplitude[i], static_cast<float>((128 >> i) / 255.0)) << "octave " << i;
    EXPECT_EQ(static_cast<double>(g->amplitude[0]) * 16384, 8224.1259765625);
}

TEST_F(PausedAtTimeZero, OctaveFrameAndPackedMapCells) {
    const std::int32_t octave0[] = {-1025, -2050, -697, 1898};
    const std::int32_t map0[] = {-1924, -2437, -2652, -2414};
    const std::int32_t map1[] = {-125, -157, -171, -156};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(g->octaveFrames[0][0][x], octave0[x]) << x;
        EXPECT_EQ(g->packedMaps[0][0][x], map0[x]) << x;
        EXPECT_EQ(g->packedMaps[1][0][x], map1[x]) << x;
    }
    // Octave 0's weights 4112, 4111, 0 at frames 0, 1, 2.
    EXPECT_EQ(g->octaveFrames[0][0][0], ((4112 * -17234) >> 15) + ((4111 * 9078) >> 15));
}

}  // namespace
}  // namespace swell
