// The generator's figures at their source: draws, base frames, amplitudes,
// blend weights, octave frames and packed maps of a fresh generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "noise/random_source.h"
#include "support/generator_fixture.h"
#include "support/manual_clock.h"
#include "support/platform_limits.h"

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
    if (!test::kThreadsStart) GTEST_SKIP() << test::kNoThreads;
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
    // The four corners of a frame smooth over neighbours taken from the
    // opposite edges of the same frame, so these cells pin the wrap as well
    // as the draws, the kernel and the rounding.
    FreshGenerator g;
    const std::int32_t firstRow[] = {-17234, -6288, -7452, 7656};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(g->baseFrames[0][0][x], firstRow[x]) << "column " << x;
    EXPECT_EQ(g->baseFrames[0][0][15], -19606);
    EXPECT_EQ(g->baseFrames[0][15][0], -11768);
    EXPECT_EQ(g->baseFrames[0][15][15], -2622);
    EXPECT_EQ(g->baseFrames[1][0][0], 9078);
    EXPECT_EQ(g->baseFrames[255][15][15], 8247);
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
    // A generator built without the water's set-up takes the draws after the
    // first one's.
    FreshGenerator g;
    const auto second = std::make_unique<NoiseGenerator>(64, 64, &g.table, nullptr, 0, g.step);
    EXPECT_NE(std::memcmp(g->baseFrames, second->baseFrames, sizeof g->baseFrames), 0);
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
        g->animateOctaves(readClockMs());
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
