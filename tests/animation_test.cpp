// The octave animation: amplitudes, blend weights, the clock and the smoothed
// time step, pausing, octave counts, packing, sampleOctave, and the limits of
// time and falloff.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/generator_fixture.h"
#include "support/manual_clock.h"

namespace swell {
namespace {

using test::FreshGenerator;
using test::GeneratorSetup;
using test::ManualClock;

using Frame = std::array<std::int32_t, kFrameCells>;

// One octave frame from three consecutive base frames, by the documented
// arithmetic: each product taken on 32 bits with wrap-around, then shifted
// right by 15 (floor).
Frame blend(const NoiseGenerator& g, int firstFrame, const std::int32_t (&w)[3]) {
    Frame out{};
    for (int j = 0; j < kFrameCells; ++j) {
        std::uint32_t sum = 0;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t b = (&g.baseFrames[(firstFrame + k) & 255][0][0])[j];
            const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(w[k]) * static_cast<std::uint32_t>(b));
            sum += static_cast<std::uint32_t>(product >> 15);
        }
        out[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(sum);
    }
    return out;
}

Frame octaveFrame(const NoiseGenerator& g, int octave) {
    Frame out;
    std::memcpy(out.data(), &g.octaveFrames[octave][0][0], sizeof out);
    return out;
}

// Holds the animation time at t: paused, so that an update leaves it there.
void holdTimeAt(FreshGenerator& g, double t) {
    g.table.setBool(PARAM_PAUSED, true);
    g->elapsedTime = t;
}

// --- Amplitudes ------------------------------------------------------------

TEST(Amplitudes, AreTheNormalisedPowersOfTheFalloff) {
    struct Case {
        float falloff;
        std::int32_t count;
        std::vector<float> amplitudes;
    };
    std::vector<float> halves;
    for (int i = 0; i < 8; ++i) halves.push_back(static_cast<float>((128 >> i) / 255.0));
    const Case cases[] = {
        {0.5f, 8, halves},
        {0.5f, 1, {1.0f}},
        {0.123f, 1, {1.0f}},  // octave 0 alone always gets everything
        {1.0f, 4, {0.25f, 0.25f, 0.25f, 0.25f}},
        {2.0f, 3, {static_cast<float>(1 / 7.0), static_cast<float>(2 / 7.0), static_cast<float>(4 / 7.0)}},
        {0.0f, 3, {1.0f, 0.0f, 0.0f}},  // 0 to the power 0 is 1
        {-0.5f, 3, {static_cast<float>(4 / 3.0), static_cast<float>(-2 / 3.0), static_cast<float>(1 / 3.0)}},
        // Sums that floats do not hold exactly: each partial sum is rounded
        // to float, so a sum kept in double gives other amplitudes. These
        // values were computed apart from this code, in exact rational
        // arithmetic (Python's fractions) rounded to float or double at each
        // step of the rule: a = float(falloff^i), sum = float(sum + a),
        // a / sum rounded to float.
        {0.7f, 8, {0.31835237f, 0.22284666f, 0.15599266f, 0.10919486f, 0.0764364f, 0.05350548f, 0.037453834f,
                   0.026217684f}},
        {-0.6f, 7, {1.5564301f, -0.9338581f, 0.56031483f, -0.33618894f, 0.20171337f, -0.121028036f, 0.07261682f}},
        {0.3f, 5, {0.70170516f, 0.21051155f, 0.06315347f, 0.01894604f, 0.005683813f}},
        {0.8f, 16, {0.20579253f, 0.16463402f, 0.13170722f, 0.105365776f, 0.08429262f, 0.0674341f, 0.05394728f,
                    0.043157823f, 0.03452626f, 0.027621008f, 0.022096807f, 0.017677447f, 0.014141958f, 0.011313566f,
                    0.009050854f, 0.0072406824f}},
    };
    for (const Case& c : cases) {
        ManualClock clock{0};
        FreshGenerator g({.octaves = c.count, .falloff = c.falloff});
        g->animateOctaves(readClockMs());
        for (std::size_t i = 0; i < c.amplitudes.size(); ++i)
            EXPECT_EQ(g->amplitude[i], c.amplitudes[i]) << "falloff " << c.falloff << ", octave " << i;
        for (std::size_t i = c.amplitudes.size(); i < kMaxOctaves; ++i)
            EXPECT_EQ(g->amplitude[i], 0.0f) << "octave " << i << " is not animated";
    }
}

// --- Blend weights, seen in the octave frame --------------------------------

TEST(OctaveFrames, BlendThreeConsecutiveBaseFramesBySinSquaredWeights) {
    // One octave has amplitude 1, so its weights carry 16384 in all.
    struct Case {
        double time;
        int firstFrame;
        std::int32_t weights[3];
    };
    const Case cases[] = {
        {0.0, 0, {8192, 8191, 0}},
        {5.0, 5, {8192, 8191, 0}},  // at an integer time the third frame weighs nothing
        {10.5, 10, {2731, 10922, 2730}},
        {254.0, 254, {8192, 8191, 0}},  // frames 254, 255, 0
        {255.5, 255, {2731, 10922, 2730}},  // frames 255, 0, 1
        {3 * 256 + 7.5, 7, {2731, 10922, 2730}},  // frame numbers are taken modulo 256
        {10.75, 10, {732, 10191, 5461}},
        // Negative times split toward zero: the fraction is negative too.
        {-0.25, 0, {10191, 5461, 731}},
        {-1.25, 255, {10191, 5461, 731}},
        {-256.0, 0, {8192, 8191, 0}},
    };
    for (const Case& c : cases) {
        ManualClock clock{0};
        FreshGenerator g({.octaves = 1, .falloff = 0.37f});
        holdTimeAt(g, c.time);
        g->animateOctaves(readClockMs());
        ASSERT_EQ(g->amplitude[0], 1.0f);
        EXPECT_EQ(octaveFrame(*g, 0), blend(*g, c.firstFrame, c.weights)) << "time " << c.time;
    }
}

// The frame an octave of amplitude A shows at time t: octave 0 of the same
// generator (same count and falloff, hence the same amplitudes) at t.
Frame referenceFrame(FreshGenerator& g, double t) {
    const double savedTime = g->elapsedTime;
    const float savedMultiplier = g.table.getFloat(PARAM_ANIM_MULTI);
    g.table.setFloat(PARAM_ANIM_MULTI, 1.0f);
    g->elapsedTime = t;
    g->animateOctaves(readClockMs());
    g->elapsedTime = savedTime;
    g.table.setFloat(PARAM_ANIM_MULTI, savedMultiplier);
    return octaveFrame(*g, 0);
}

TEST(OctaveFrames, EachOctaveRunsAtTheMultiplierToItsIndexTimesTheBaseSpeed) {
    struct Case {
        float multiplier;
        double time;
    };
    const Case cases[] = {{2.0f, 3.25}, {0.5f, 100.75}, {-1.0f, 3.25}, {1.5f, 0.6}};
    for (const Case& c : cases) {
        ManualClock clock{0};
        // Falloff 1: all octaves share one amplitude.
        FreshGenerator g({.octaves = 4, .falloff = 1.0f, .multiplier = c.multiplier});
        holdTimeAt(g, c.time);
        g->animateOctaves(readClockMs());
        Frame frames[4];
        for (int o = 0; o < 4; ++o) frames[o] = octaveFrame(*g, o);
        double m = 1.0;
        for (int o = 0; o < 4; ++o) {
            EXPECT_EQ(frames[o], referenceFrame(g, c.time * m)) << "multiplier " << c.multiplier << ", octave " << o;
            m = static_cast<double>(c.multiplier) * m;
        }
    }
}

// --- Clock and smoothed step -------------------------------------------------

TEST(AnimationClock, DeltaIsTheUnsignedDifferenceModulo2To32) {
    struct Case {
        std::uint32_t last, now;
        double delta;
    };
    const Case cases[] = {
        {0, 16, 16},
        {4294967291u, 5, 10},  // across the wrap
        {1000, 1000, 0},
        {0, 0x7FFFFFFFu, 2147483647.0},  // the longest gap that counts as one
    };
    for (const Case& c : cases) {
        ManualClock clock{0};
        FreshGenerator g({.octaves = 0, .speed = 2.5f});
        g->lastTickMs = c.last;
        clock.set(c.now);
        g->animateOctaves(readClockMs());
        EXPECT_EQ(g->lastTickMs, c.now);
        // g.step started at 0, so it now holds 0.01 x step.
        EXPECT_EQ(g.step, 0.01 * ((2.5 * 0.001) * c.delta)) << c.last << " -> " << c.now;
        EXPECT_EQ(g->elapsedTime, g.step);
    }
}

// A difference of 2^31 ms or more is the clock going back: that update
// takes the reading as the new origin and moves neither the smoothed step nor
// the time, so the frame holds still; from the next reading on the animation
// goes on exactly as if the clock had never gone back. Every difference below
// 2^31 ms, across a wrap of the count or not, is an ordinary step.
TEST(AnimationClock, AClockThatGoesBackHoldsTheFrameThenMovesOn) {
    struct Case {
        const char* what;
        std::uint32_t last, now;
        bool back;
    };
    const Case cases[] = {
        {"1 ms back", 100000, 99999, true},
        {"17 ms back", 100000, 100000 - 17, true},
        {"back to 0", 100000, 0, true},
        {"back across the wrap", 5, 0xFFFFFFF0u, true},
        {"exactly 2^31 ms", 1000, 1000 + 0x80000000u, true},
        {"2^31 - 1 ms forward", 1000, 1000 + 0x7FFFFFFFu, false},
        {"forward across the wrap", 0xFFFFFFF0u, 16, false},
        {"no time", 100000, 100000, false},
    };
    constexpr float kSpeed = 2.0f;
    constexpr std::uint32_t kDeltas[] = {16, 17, 17, 33};
    for (const Case& c : cases) {
        ManualClock clock{c.last - 64};
        FreshGenerator g({.octaves = 8, .falloff = 0.7f, .speed = kSpeed});
        for (int k = 0; k < 4; ++k) {
            clock.advance(16);
            g->animateOctaves(readClockMs());
        }
        ASSERT_EQ(g->lastTickMs, c.last);
        const double smoothed = g.step, time = g->elapsedTime;
        const Frame before = octaveFrame(*g, 0);

        clock.set(c.now);
        g->animateOctaves(readClockMs());
        EXPECT_EQ(g->lastTickMs, c.now) << c.what;
        if (c.back) {
            EXPECT_EQ(g.step, smoothed) << c.what;
            EXPECT_EQ(g->elapsedTime, time) << c.what;
            EXPECT_EQ(octaveFrame(*g, 0), before) << c.what << ": the frame should hold still";
        } else {
            const double step = 0.01 * ((static_cast<double>(kSpeed) * 0.001) * (c.now - c.last));
            EXPECT_EQ(g.step, 0.99 * smoothed + step) << c.what;
            EXPECT_EQ(g->elapsedTime, time + g.step) << c.what;
        }

        // Afterwards: the same arithmetic as a clock that moves on from `now`.
        double expectSmoothed = g.step, expectTime = g->elapsedTime;
        for (std::uint32_t d : kDeltas) {
            clock.advance(d);
            g->animateOctaves(readClockMs());
            expectSmoothed = 0.99 * expectSmoothed + 0.01 * ((static_cast<double>(kSpeed) * 0.001) * d);
            expectTime += expectSmoothed;
            EXPECT_EQ(g.step, expectSmoothed) << c.what << ", delta " << d;
            EXPECT_EQ(g->elapsedTime, expectTime) << c.what << ", delta " << d;
        }
    }
}

TEST(AnimationClock, FirstUpdateAdvancesTimeByOneHundredthOfTheStep) {
    ManualClock clock{5000};
    FreshGenerator g({.speed = 1.0f});
    clock.advance(1000);  // one second at one frame per second: step 1
    g->animateOctaves(readClockMs());
    EXPECT_EQ(g->elapsedTime, 0.01);
    EXPECT_EQ(g->lastTickMs, 6000u);
}

TEST(AnimationClock, SmoothedStepFollowsTheStepsWithFactors99And1) {
    ManualClock clock{0};
    FreshGenerator g({.octaves = 0, .speed = 0.75f});
    const std::uint32_t deltas[] = {16, 17, 33, 0, 250, 16, 16};
    double smoothed = 0.0, time = 0.0;
    for (std::uint32_t d : deltas) {
        clock.advance(d);
        g->animateOctaves(readClockMs());
        smoothed = 0.99 * smoothed + 0.01 * ((0.75 * 0.001) * d);
        time += smoothed;
        EXPECT_EQ(g.step, smoothed) << "delta " << d;
        EXPECT_EQ(g->elapsedTime, time);
    }
}

TEST(AnimationClock, ASingleLongGapIsSpreadOverTheFollowingUpdates) {
    ManualClock clock{0};
    FreshGenerator g({.octaves = 0, .speed = 1.0f});
    clock.advance(100000);  // a step of 100 frames
    g->animateOctaves(readClockMs());
    EXPECT_DOUBLE_EQ(g.step, 1.0);
    for (int k = 1; k <= 2000; ++k) {
        g->animateOctaves(readClockMs());  // no time passes
        if (k == 1 || k == 10 || k == 100) {
            EXPECT_NEAR(g.step, std::pow(0.99, k), 1e-12) << "update " << k;
        }
    }
    // The whole gap arrives in the end: 100 x (1 - 0.99^2001).
    EXPECT_NEAR(g->elapsedTime, 100.0, 1e-5);
    EXPECT_LT(g->elapsedTime, 100.0);
}

TEST(AnimationClock, PauseHoldsTheTimeOnly) {
    ManualClock clock{0};
    FreshGenerator g({.octaves = 4, .falloff = 0.5f, .speed = 1.0f});
    holdTimeAt(g, 7.0);
    clock.advance(500);
    g->animateOctaves(readClockMs());
    EXPECT_EQ(g->elapsedTime, 7.0);
    EXPECT_EQ(g->lastTickMs, 500u);
    EXPECT_EQ(g.step, 0.01 * (0.001 * 500));
    const Frame before = octaveFrame(*g, 0);

    // The amplitudes, and with them the frames, follow a change of falloff.
    g.table.setFloat(PARAM_FALLOFF, 1.0f);
    clock.advance(100);
    g->animateOctaves(readClockMs());
    EXPECT_EQ(g->elapsedTime, 7.0);
    EXPECT_EQ(g->lastTickMs, 600u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g->amplitude[i], 0.25f);
    EXPECT_NE(octaveFrame(*g, 0), before);
    EXPECT_EQ(octaveFrame(*g, 0), blend(*g, 7, {2048, 2047, 0}));  // A = 4096 at t = 7

    // Unpaused, time moves on by the current smoothed step: the pause is not caught up.
    g.table.setBool(PARAM_PAUSED, false);
    const double smoothed = 0.99 * g.step;  // the next update has delta 0
    g->animateOctaves(readClockMs());
    EXPECT_EQ(g.step, smoothed);
    EXPECT_EQ(g->elapsedTime, 7.0 + smoothed);
}

// --- Octave counts and packing -------------------------------------------------

constexpr std::int32_t kMapSentinel = 0x5A5A5A5A;
constexpr std::int32_t kFrameSentinel = 0x3C3C3C3C;
constexpr float kAmplitudeSentinel = 42.0f;

TEST(OctaveCounts, ClampAndRewriteOnlyTheAnimatedOctavesAndTheirMaps) {
    struct Case {
        std::int32_t requested;
        std::int32_t stored;
        int framesRewritten;
        int mapsRewritten;
    };
    const Case cases[] = {
        {1, 1, 1, 1},     {4, 4, 4, 1},     {5, 5, 5, 2},
        {8, 8, 8, 2},     {12, 12, 12, 3},  {16, 16, 16, 4},
        {17, 17, 17, 4},  // octaves 16 and up are animated but reach no map
        {32, 32, 32, 4},  {33, 32, 32, 4},  {INT32_MAX, 32, 32, 4},
        {0, 0, 0, 0},     {-3, -3, 0, 0},   {INT32_MIN, INT32_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        ManualClock clock{0};
        FreshGenerator g({.octaves = c.requested, .falloff = 0.9f, .speed = 1.0f});
        NoiseGenerator& n = *g;
        for (auto& frame : n.octaveFrames)
            for (auto& row : frame)
                for (auto& cell : row) cell = kFrameSentinel;
        for (auto& map : n.packedMaps)
            for (auto& row : map)
                for (auto& cell : row) cell = kMapSentinel;
        for (float& a : n.amplitude) a = kAmplitudeSentinel;
        std::int32_t* const cursor = &n.packedMaps[2][5][7];
        n.mapCursor = cursor;
        IDirect3DTexture9* const textures[2] = {n.textures[0], n.textures[1]};
        IDirect3DDevice9* const device = n.device;

        clock.advance(16);
        n.animateOctaves(readClockMs());

        EXPECT_EQ(n.octaveCount, c.stored) << "requested " << c.requested;
        for (int o = 0; o < kMaxOctaves; ++o) {
            const bool rewritten = o < c.framesRewritten;
            int sentinels = 0;
            for (auto& row : n.octaveFrames[o])
                for (auto cell : row) sentinels += cell == kFrameSentinel;
            EXPECT_EQ(sentinels, rewritten ? 0 : kFrameCells) << "requested " << c.requested << ", octave " << o;
            EXPECT_EQ(n.amplitude[o] == kAmplitudeSentinel, !rewritten) << "requested " << c.requested << ", octave " << o;
        }
        for (int q = 0; q < kPackedMapCount; ++q) {
            int sentinels = 0;
            for (auto& row : n.packedMaps[q])
                for (auto cell : row) sentinels += cell == kMapSentinel;
            EXPECT_EQ(sentinels, q < c.mapsRewritten ? 0 : kMapCells) << "requested " << c.requested << ", map " << q;
        }
        // The fields behind the maps are intact; clock and time move on whatever the count.
        EXPECT_EQ(n.mapCursor, cursor);
        EXPECT_EQ(n.parameters, &g.table);
        EXPECT_EQ(n.textures[0], textures[0]);
        EXPECT_EQ(n.textures[1], textures[1]);
        EXPECT_EQ(n.device, device);
        EXPECT_EQ(n.lastTickMs, 16u);
        EXPECT_EQ(n.elapsedTime, 0.01 * (0.001 * 16));
    }
}

TEST(OctaveCounts, AnIncompleteLastGroupPacksTheFramesItFindsThere) {
    ManualClock clock{0};
    FreshGenerator g({.octaves = 5, .falloff = 0.5f});
    holdTimeAt(g, 2.5);
    NoiseGenerator& n = *g;

    // Before any update with more octaves, frames 5 to 7 are zero, so map 1
    // is octave 4 alone, spread by 8.
    n.animateOctaves(readClockMs());
    for (int o = 5; o < 8; ++o) EXPECT_EQ(octaveFrame(n, o), Frame{}) << o;
    for (int cy = 0; cy < 16; ++cy)
        for (int cx = 0; cx < 16; ++cx)
            ASSERT_EQ(n.packedMaps[1][8 * cy][8 * cx], n.octaveFrames[4][cy][cx]) << cy << " " << cx;
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) ASSERT_EQ(n.packedMaps[1][y][x], n.sampleOctave(x, y, 3, 4));
    std::vector<std::int32_t> alone(&n.packedMaps[1][0][0], &n.packedMaps[1][0][0] + kMapCells);

    // After an update with 8 octaves, frames 5 to 7 keep that update's values.
    g.table.setInt(PARAM_OCTAVES, 8);
    n.animateOctaves(readClockMs());
    Frame stale[3];
    for (int o = 5; o < 8; ++o) stale[o - 5] = octaveFrame(n, o);
    g.table.setInt(PARAM_OCTAVES, 5);
    n.animateOctaves(readClockMs());
    for (int o = 5; o < 8; ++o) EXPECT_EQ(octaveFrame(n, o), stale[o - 5]) << o;
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            const std::int32_t expected = n.octaveFrames[7][y & 15][x & 15] + n.sampleOctave(x, y, 3, 4) +
                                          n.sampleOctave(x, y, 2, 5) + n.sampleOctave(x, y, 1, 6);
            ASSERT_EQ(n.packedMaps[1][y][x], expected) << y << " " << x;
        }
    EXPECT_NE(std::memcmp(alone.data(), &n.packedMaps[1][0][0], sizeof n.packedMaps[1]), 0);
}

// The value of a map cell by the documented spreads, in 64-bit arithmetic with
// floor division: octave g + 3 cell by cell, g + 2, g + 1 and g bilinearly
// spread by 2, 4 and 8 over their wrapping 16 x 16 frames.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::int64_t spread(const NoiseGenerator& n, int octave, int x, int y, int step) {
    const int cx = x / step, cy = y / step, fx = x % step, fy = y % step;
    const auto& f = n.octaveFrames[octave];
    const std::int64_t s = std::int64_t{step - fx} * (step - fy) * f[cy & 15][cx & 15] +
                           std::int64_t{fx} * (step - fy) * f[cy & 15][(cx + 1) & 15] +
                           std::int64_t{step - fx} * fy * f[(cy + 1) & 15][cx & 15] +
                           std::int64_t{fx} * fy * f[(cy + 1) & 15][(cx + 1) & 15];
    return floorDiv(s, std::int64_t{step} * step);
}

TEST(OctaveCounts, EachMapSumsItsFourOctavesAtFourSpreads) {
    ManualClock clock{0};
    FreshGenerator g({.octaves = 8, .falloff = 0.7f});
    holdTimeAt(g, 1.3);
    NoiseGenerator& n = *g;
    n.animateOctaves(readClockMs());
    for (int q = 0; q < 2; ++q) {
        const int o = 4 * q;
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; ++x) {
                const std::int64_t expected = n.octaveFrames[o + 3][y & 15][x & 15] + spread(n, o + 2, x, y, 2) +
                                              spread(n, o + 1, x, y, 4) + spread(n, o, x, y, 8);
                ASSERT_EQ(n.packedMaps[q][y][x], expected) << "map " << q << ": " << y << " " << x;
            }
        // At cells that are multiples of 8 every spread hits a frame cell exactly.
        for (int y = 0; y < kMapSide; y += 8)
            for (int x = 0; x < kMapSide; x += 8) {
                const std::int32_t exact = n.octaveFrames[o][(y / 8) & 15][(x / 8) & 15] +
                                           n.octaveFrames[o + 1][(y / 4) & 15][(x / 4) & 15] +
                                           n.octaveFrames[o + 2][(y / 2) & 15][(x / 2) & 15] +
                                           n.octaveFrames[o + 3][y & 15][x & 15];
                ASSERT_EQ(n.packedMaps[q][y][x], exact) << q << ": " << y << " " << x;
            }
    }
}

// --- sampleOctave ----------------------------------------------------------------

TEST(SampleOctave, SpreadsAFrameBilinearlyWithWrapAndFloor) {
    struct Cell {
        int y, x;
        std::int32_t value;
    };
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        std::int32_t x, y, shift;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"cell (0,0), shift 1", {{0, 0, 12345}, {0, 1, 7}, {1, 0, 7}}, 0, 0, 1, 12345},
        {"cell (0,0), shift 2", {{0, 0, 12345}, {0, 1, 7}, {1, 0, 7}}, 0, 0, 2, 12345},
        {"cell (0,0), shift 3", {{0, 0, 12345}, {0, 1, 7}, {1, 0, 7}}, 0, 0, 3, 12345},
        {"multiple of the step", {{3, 5, -777}, {3, 6, 100}}, 40, 24, 3, -777},
        {"multiple of the step, shift 2", {{3, 5, -777}, {3, 6, 100}}, 20, 12, 2, -777},
        {"multiple of the step, shift 1", {{3, 5, -777}, {4, 5, 100}}, 10, 6, 1, -777},
        {"column 127: column 15 weighs 1/8", {{0, 15, 64}}, 127, 0, 3, 8},
        {"column 127: column 0 weighs 7/8", {{0, 0, 64}}, 127, 0, 3, 56},
        {"row 127: row 15 weighs 1/8", {{15, 0, 64}}, 0, 127, 3, 8},
        {"row 127: row 0 weighs 7/8", {{0, 0, 64}}, 0, 127, 3, 56},
        {"corner (127,127): cell (15,15) weighs 1/64", {{15, 15, 6400}}, 127, 127, 3, 100},
        {"corner (127,127): cell (0,0) weighs 49/64", {{0, 0, 64}}, 127, 127, 3, 49},
        {"between columns 7 and 8, shift 3", {{0, 7, 0}, {0, 8, 64}}, 60, 0, 3, 32},
        {"between columns 7 and 8, shift 2", {{0, 7, 0}, {0, 8, 64}}, 29, 0, 2, 16},
        {"between columns 7 and 8, shift 1", {{0, 7, 0}, {0, 8, 64}}, 15, 0, 1, 32},
        {"between rows 9 and 10, shift 3", {{9, 2, 800}, {10, 2, 0}}, 16, 78, 3, 200},
        {"inside a cell, all four corners", {{4, 6, 64}, {4, 7, 128}, {5, 6, 192}, {5, 7, 256}}, 50, 34, 3,
         (6 * 6 * 64 + 2 * 6 * 128 + 6 * 2 * 192 + 2 * 2 * 256) / 64},
        {"halfway between -1 and 0, shift 3", {{0, 0, -1}}, 4, 0, 3, -1},
        {"halfway between -1 and 0, shift 2", {{0, 0, -1}}, 2, 0, 2, -1},
        {"halfway between -1 and 0, shift 1", {{0, 0, -1}}, 1, 0, 1, -1},
        {"halfway between 1 and 0", {{0, 0, 1}}, 4, 0, 3, 0},
        {"a quarter of the way down", {{0, 0, 100}, {1, 0, 200}}, 0, 2, 3, 125},
        // The weighted sum is a 32-bit value: 64 x 2^26 wraps to 0.
        {"products wrap", {{0, 0, 1 << 26}}, 0, 0, 3, 0},
    };
    const int octave = 13;
    for (const Case& c : cases) {
        ManualClock clock{0};
        FreshGenerator g;
        NoiseGenerator& n = *g;
        // Neighbouring octaves hold something else, to catch a read of the wrong frame.
        for (int o : {octave - 1, octave + 1})
            for (auto& row : n.octaveFrames[o])
                for (auto& cell : row) cell = 999;
        for (const Cell& cell : c.cells) n.octaveFrames[octave][cell.y][cell.x] = cell.value;
        EXPECT_EQ(n.sampleOctave(c.x, c.y, c.shift, octave), c.expected) << c.what;
    }
}

// --- Limits of time ----------------------------------------------------------------

// Frame number and fraction of time t, computed without the floating-point
// remainder: every double of magnitude 2^62 or more is a multiple of 256, and
// below that the truncation fits 64 bits, whose two's-complement low byte is
// the frame. A time that is not finite shows frame 0.
struct Phase {
    int frame;
    double fraction;
};

Phase expectedPhase(double t) {
    if (!std::isfinite(t) || std::fabs(t) >= 0x1p62) return {0, 0.0};
    const auto p = static_cast<std::int64_t>(t);
    return {static_cast<int>(p & 255), t - static_cast<double>(p)};
}

// A small time with the same frame and fraction.
double smallTimeOf(const Phase& phase) {
    return phase.fraction >= 0 ? phase.frame + phase.fraction : (phase.frame - 256) + phase.fraction;
}

TEST(TimeLimits, HugeAndNonFiniteTimesContinueTheCycleWithoutUndefinedConversions) {
    struct Case {
        double time;
        float multiplier;
        std::int32_t count;
    };
    const Case cases[] = {
        {1e12, 3.0f, 4},
        {0x1p40 + 3.5, 3.0f, 4},
        {-(0x1p40 + 3.5), 3.0f, 4},
        {0x1p31 + 0.75, 1.5f, 4},  // just past the 32-bit range
        {0x1p31 - 0.5, 1.0f, 2},
        {-0x1p31 - 7.25, 1.25f, 4},
        {0x1p53 + 2, 3.0f, 4},  // beyond 2^53 every double is an integer
        {0x1p63, 2.0f, 4},
        {1e300, 10.0f, 12},  // octave 9 and up overflow to infinity
        {DBL_MAX, 2.0f, 2},
        {INFINITY, 3.0f, 4},
        {-INFINITY, 3.0f, 4},
        {NAN, 3.0f, 4},
    };
    for (const Case& c : cases) {
        ManualClock clock{0};
        FreshGenerator g({.octaves = c.count, .falloff = 1.0f, .multiplier = c.multiplier});
        holdTimeAt(g, c.time);
        g->animateOctaves(readClockMs());
        std::vector<Frame> frames;
        for (int o = 0; o < c.count; ++o) frames.push_back(octaveFrame(*g, o));
        double m = 1.0;
        for (int o = 0; o < c.count; ++o) {
            const double t = c.time * m;
            const Phase phase = expectedPhase(t);
            EXPECT_EQ(frames[static_cast<std::size_t>(o)], referenceFrame(g, smallTimeOf(phase)))
                << "time " << c.time << ", octave " << o << " at " << t << ": frame " << phase.frame << " + "
                << phase.fraction;
            m = static_cast<double>(c.multiplier) * m;
        }
    }
}

// --- Limits of falloff ----------------------------------------------------------------

TEST(FalloffLimits, ZeroOrTinyAmplitudeSumsSaturateTheWeights) {
    // With a falloff of -1 and an even count the amplitude sum is 0 and the
    // amplitudes become +-infinity; just above -1 they are about +-2^20. Either
    // way the weights of the two leading frames saturate to the 32-bit limits
    // (at time 0 the third weighs 0), and the products wrap.
    struct Case {
        float falloff;
        std::int32_t count;
        bool infinite;
    };
    const Case cases[] = {
        {-1.0f, 2, true},
        {-1.0f, 4, true},
        {-1.0f, 32, true},
        {-0.99999994f, 32, false},  // the float just above -1: sum 2^-20
    };
    for (const Case& c : cases) {
        ManualClock clock{0};
        FreshGenerator g({.octaves = c.count, .falloff = c.falloff});
        holdTimeAt(g, 0.0);
        g->animateOctaves(readClockMs());
        const Frame positive = blend(*g, 0, {INT32_MAX, INT32_MAX, 0});
        const Frame negative = blend(*g, 0, {INT32_MIN, INT32_MIN, 0});
        for (int o = 0; o < c.count; ++o) {
            const float a = g->amplitude[o];
            EXPECT_EQ(std::isinf(a), c.infinite) << c.falloff << ", octave " << o << ": " << a;
            EXPECT_EQ(std::signbit(a), o % 2 == 1) << c.falloff << ", octave " << o;
            if (!c.infinite) {
                EXPECT_GT(std::fabs(a), 1e6f);
            }
            EXPECT_EQ(octaveFrame(*g, o), o % 2 == 0 ? positive : negative) << c.falloff << ", octave " << o;
        }
        // The maps are built from these frames alike, update after update.
        std::vector<std::int32_t> maps(&g->packedMaps[0][0][0], &g->packedMaps[0][0][0] + 4 * kMapCells);
        g->animateOctaves(readClockMs());
        EXPECT_EQ(std::memcmp(maps.data(), g->packedMaps, sizeof g->packedMaps), 0);
    }
}

TEST(FalloffLimits, LargeAmplitudesNearMinusOneWrapTheProducts) {
    // Falloff -0.999 over 32 octaves sums to about 0.0158: amplitudes near
    // +-63, weights near +-520000, products of up to 1.7e10 that wrap.
    ManualClock clock{0};
    FreshGenerator g({.octaves = 32, .falloff = -0.999f});
    holdTimeAt(g, 0.0);
    g->animateOctaves(readClockMs());
    EXPECT_NEAR(g->amplitude[0], 63.44288f, 1e-4f);
    EXPECT_NEAR(g->amplitude[1], -63.37944f, 1e-4f);
    EXPECT_EQ(octaveFrame(*g, 0), blend(*g, 0, {519761, 519705, 0}));
    EXPECT_EQ(octaveFrame(*g, 1), blend(*g, 0, {-519241, -519185, 0}));
    std::vector<std::int32_t> maps(&g->packedMaps[0][0][0], &g->packedMaps[0][0][0] + 4 * kMapCells);
    g->animateOctaves(readClockMs());
    EXPECT_EQ(std::memcmp(maps.data(), g->packedMaps, sizeof g->packedMaps), 0);
}

}  // namespace
}  // namespace swell
