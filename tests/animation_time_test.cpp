// The animation time under speeds no water has: a step that is not finite or
// too large for a double to blend never settles in the smoothed step or the
// time, and a time that reaches 2^52 base frames runs on modulo 256. Below
// those bounds the arithmetic is the documented one, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/generator_fixture.h"
#include "support/manual_clock.h"

namespace swell {
namespace {

using test::FreshGenerator;
using test::ManualClock;

constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<std::int32_t> map0(const NoiseGenerator& g) {
    return {&g.packedMaps[0][0][0], &g.packedMaps[0][0][0] + kMapCells};
}

struct Poison {
    const char* name;
    float speed;
};

const Poison kPoisons[] = {
    {"NaN", std::numeric_limits<float>::quiet_NaN()},
    {"PlusInfinity", kInf},
    {"MinusInfinity", -kInf},
    {"TenToTheTwenty", 1e20f},
    {"MinusTenToTheTwenty", -1e20f},
    {"LargestFloat", std::numeric_limits<float>::max()},
};

class PoisonedSpeed : public ::testing::TestWithParam<Poison> {};

// A few dozen frames at the poisoned speed, then the speed back at 1 (what a
// second Noiseinit does to the table): the state stays finite throughout, and
// the water moves again.
TEST_P(PoisonedSpeed, LeavesNothingBehindOnceTheSpeedIsUsable) {
    ManualClock clock{1000};
    FreshGenerator g({.speed = 1.0f, .multiplier = 1.5f});
    for (int f = 0; f < 60; ++f) {
        clock.advance(16);
        g.update();
    }
    g.table.setFloat(PARAM_ANIM_SPEED, GetParam().speed);
    for (int f = 0; f < 40; ++f) {
        clock.advance(16);
        g.update();
        ASSERT_TRUE(std::fabs(g.step) < 0x1p52) << g.step;
        ASSERT_TRUE(std::fabs(g->elapsedTime) < 0x1p52) << g->elapsedTime;
    }
    g.table.setFloat(PARAM_ANIM_SPEED, 1.0f);
    std::vector<std::int32_t> previous = map0(*g);
    int changed = 0;
    for (int f = 0; f < 20; ++f) {
        clock.advance(16);
        g.update();
        const std::vector<std::int32_t> now = map0(*g);
        changed += now != previous ? 1 : 0;
        previous = now;
    }
    EXPECT_EQ(changed, 20) << "level 0 should change at every frame once the speed is 1 again";
    EXPECT_GT(g.step, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, PoisonedSpeed, ::testing::ValuesIn(kPoisons),
                         [](const ::testing::TestParamInfo<Poison>& p) { return std::string(p.param.name); });

TEST(AnimationTime, AStepThatCannotBlendAddsNothingToTheSmoothing) {
    // 2^52 base frames per update and more: the smoothing only decays.
    const float speeds[] = {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 3e20f, -3e20f};
    for (float speed : speeds) {
        ManualClock clock{0};
        FreshGenerator g({.octaves = 4, .speed = speed});
        g.step = 0.5;
        clock.set(16);
        g->animateOctaves(readClockMs());
        EXPECT_EQ(g.step, 0.99 * 0.5) << speed;
        EXPECT_EQ(g->elapsedTime, 0.99 * 0.5) << speed;
    }
    // Below the bound a step counts as always, however large: 2.8e17 base
    // frames per second for 1 ms is a step of 2.8e14.
    ManualClock clock{0};
    FreshGenerator g({.octaves = 4, .speed = 2.8e17f});
    clock.set(1);
    g->animateOctaves(readClockMs());
    const double step = (static_cast<double>(2.8e17f) * 0.001) * 1.0;
    ASSERT_LT(step, 0x1p52);
    EXPECT_EQ(g.step, 0.01 * step);
}

// Times near 2^52: below it the sum is the plain sum; from it on the time is
// taken modulo 256, and octave 0 shows exactly what the unreduced time shows.
TEST(AnimationTime, ReachingTwoToTheFiftyTwoRunsOnModulo256) {
    struct Case {
        double before;
        double smoothed;  // the smoothed step before the update (speed 0: it becomes 0.99 x this)
    };
    const Case cases[] = {
        {0x1p52 - 1000.0, 100.0},        // stays below: the plain sum
        {0x1p52 - 50.0, 100.0},          // crosses
        {0x1p52 + 4096.0 + 7.0, 0.25},   // beyond, with a fraction to add
        {-0x1p52 + 10.0, -100.0},        // negative speed, crossing downward
        {0x1p62, 3.0},                   // far beyond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ManualClock clock{0};
        FreshGenerator g({.octaves = 1, .speed = 0.0f});
        g->elapsedTime = c.before;
        g.step = c.smoothed;
        g->animateOctaves(readClockMs());
        const double smoothed = 0.99 * c.smoothed;
        const double sum = c.before + smoothed;
        if (std::fabs(sum) < 0x1p52) {
            EXPECT_EQ(g->elapsedTime, sum);
            continue;
        }
        EXPECT_EQ(g->elapsedTime, std::fmod(sum, 256.0));
        EXPECT_LT(std::fabs(g->elapsedTime), 256.0);

        // The same octave 0 as a generator held at the unreduced time.
        FreshGenerator held({.octaves = 1, .speed = 0.0f});
        held.table.setBool(PARAM_PAUSED, true);
        held->elapsedTime = sum;
        held->animateOctaves(readClockMs());
        EXPECT_EQ(std::memcmp(g->octaveFrames[0], held->octaveFrames[0], sizeof held->octaveFrames[0]), 0);
    }
}

}  // namespace
}  // namespace swell
