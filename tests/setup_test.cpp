// The one set-up (noise/noise_setup.h) and what each generator keeps of its
// own: the set-up gives what the plug-in's initialisation gives, generators
// with animation states of their own do not disturb each other, and an update
// takes its clock reading from its caller alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "swell.h"
#include "noise/noise_setup.h"
#include "noise/random_source.h"
#include "plugin/module_state.h"
#include "support/plugin_seams.h"
#include "support/manual_clock.h"
#include "support/memory_device.h"
#include "textures/memory_image.h"

namespace swell {
namespace {

// A generator set up with an animation state of its own, writing into two
// memory images.
struct Water {
    explicit Water(const NoiseArgs& args, std::uint32_t clockMs = 0, double* smoothedStep = nullptr)
        : generator(setUpNoise(table, args, nullptr, clockMs, smoothedStep)) {}
    void update(std::uint32_t nowMs) {
        TextureSink* const sinks[kTextureCount] = {&images[0], &images[1]};
        generator->update(nowMs, sinks);
    }
    bool sameTexels(const Water& other) const {
        for (int t = 0; t < kTextureCount; ++t)
            if (std::memcmp(images[t].level(0), other.images[t].level(0),
                            sizeof(std::uint16_t) * MemoryImage::kTexelCount) != 0)
                return false;
        return true;
    }
    ParameterTable table;
    std::unique_ptr<NoiseGenerator> generator;
    MemoryImage images[kTextureCount];
};

TEST(SetUp, GivesTheTableGridClockAndBaseFramesOfTheInitialisation) {
    const NoiseArgs args{.octaves = 11, .falloff = 0.7f, .speed = 2.5f, .multiplier = 1.25f, .size = 77};
    // Draws taken before the set-up do not reach it: its base frames are
    // those of a first generator.
    for (int i = 0; i < 12345; ++i) drawRandom();
    double step = 3.5;
    ParameterTable table;
    table.setFloat(PARAM_STRENGTH, 42.0f);
    table.select(PARAM_SUN_STRENGTH);
    std::unique_ptr<NoiseGenerator> g(setUpNoise(table, args, nullptr, 4000000000u, &step));
    ASSERT_NE(g, nullptr);

    ParameterTable expected;
    assignDefaults(expected, args.octaves, args.falloff, args.speed, args.multiplier);
    expected.select(PARAM_STRENGTH);
    EXPECT_EQ(std::memcmp(table.entries, expected.entries, sizeof table.entries), 0);
    EXPECT_EQ(table.selected, PARAM_STRENGTH);
    EXPECT_EQ(g->parameters, &table);
    EXPECT_EQ(g->grid.width, 77);
    EXPECT_EQ(g->grid.height, 77);
    EXPECT_EQ(g->lastTickMs, 4000000000u);
    EXPECT_EQ(g->smoothedStep, &step);
    EXPECT_EQ(step, 0.0);
    EXPECT_EQ(g->baseFrames[0][0][0], -17234);
    EXPECT_EQ(g->baseFrames[255][15][15], 8247);
    EXPECT_EQ(g->textures[0], nullptr);
    EXPECT_EQ(g->textures[1], nullptr);
}

TEST(SetUp, WithoutAStepTheGeneratorKeepsItsOwn) {
    Water water({});
    EXPECT_EQ(water.generator->smoothedStep, &water.generator->ownSmoothedStep);
    g_smoothedStep = 0.25;
    water.update(100);
    EXPECT_EQ(g_smoothedStep, 0.25);
    EXPECT_EQ(water.generator->ownSmoothedStep, 0.01 * (0.001 * 100));
    g_smoothedStep = 0.0;
}

TEST(SetUp, ARefusedGeneratorLeavesTheTableSetUpAndNothingElse) {
    ParameterTable table;
    int asked = 0;
    NoiseGenerator* g = setUpNoise(table, {.octaves = 3}, nullptr, 0, nullptr, [&](auto&&...) {
        ++asked;
        return static_cast<NoiseGenerator*>(nullptr);
    });
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, 3);
}

TEST(SetUp, ThePluginAndTheSetUpMakeTheSameMaps) {
    // Noiseinit through the entry points, on the memory device, against the
    // set-up with memory images, on one clock schedule.
    testing::resetModuleState();
    test::ManualClock clock(500);
    Noiseinit(128, 0, 9, 0.6f, 1.5f, 1.4f);
    ASSERT_NE(g_generator, nullptr);
    Water water({.octaves = 9, .falloff = 0.6f, .speed = 1.5f, .multiplier = 1.4f}, 500);
    std::uint32_t now = 500;
    for (int frame = 0; frame < 50; ++frame) {
        now += 16 + static_cast<std::uint32_t>(frame % 5);
        clock.set(now);
        NoiseUpdate();
        water.update(now);
    }
    EXPECT_EQ(g_generator->elapsedTime, water.generator->elapsedTime);
    EXPECT_EQ(std::memcmp(g_generator->packedMaps, water.generator->packedMaps, sizeof(std::int32_t) * 2 * kMapCells),
              0);
    testing::resetModuleState();
}

TEST(SetUp, TheDeviceAndTheMemoryImagesReceiveTheSameTexels) {
    // One set-up on a memory device, one with memory images, on one schedule.
    const NoiseArgs args{.octaves = 12, .falloff = 0.6f, .speed = 2.0f, .multiplier = 1.25f};
    MemoryDevice device;
    device.recordCalls = false;
    ParameterTable table;
    std::unique_ptr<NoiseGenerator> onDevice(setUpNoise(table, args, device.device(), 0, nullptr));
    Water inMemory(args);
    for (std::uint32_t k = 1; k <= 30; ++k) {
        onDevice->update(k * 1000 / 24);
        inMemory.update(k * 1000 / 24);
    }
    for (int t = 0; t < kTextureCount; ++t) {
        const int id = device.idOf(onDevice->textures[t]);
        ASSERT_EQ(device.levelCount(id), static_cast<int>(kMaxLevels));
        for (int m = 0; m < static_cast<int>(kMaxLevels); ++m)
            for (int r = 0; r < MemoryImage::side(m); ++r)
                for (int k = 0; k < MemoryImage::side(m); ++k)
                    ASSERT_EQ(inMemory.images[t].texel(m, r, k), device.texel(id, static_cast<UINT>(m), r, k))
                        << "texture " << t << " level " << m << " texel (" << r << ", " << k << ")";
    }
    onDevice->releaseTextures();
    EXPECT_TRUE(device.violations().empty());
}

TEST(AnimationState, GeneratorsWithStatesOfTheirOwnDoNotDisturbEachOther) {
    // Two generators updated in turn on different schedules, each against a
    // twin updated alone on the same schedule.
    const NoiseArgs args{.octaves = 8, .speed = 3.0f, .multiplier = 1.6f};
    Water a(args), b(args), twinA(args), twinB(args);
    for (std::uint32_t k = 1; k <= 200; ++k) {
        a.update(k * 16);
        b.update(k * 40 + (k % 7));
    }
    for (std::uint32_t k = 1; k <= 200; ++k) twinA.update(k * 16);
    for (std::uint32_t k = 1; k <= 200; ++k) twinB.update(k * 40 + (k % 7));
    EXPECT_EQ(a.generator->ownSmoothedStep, twinA.generator->ownSmoothedStep);
    EXPECT_EQ(b.generator->ownSmoothedStep, twinB.generator->ownSmoothedStep);
    EXPECT_NE(a.generator->ownSmoothedStep, b.generator->ownSmoothedStep);
    EXPECT_TRUE(a.sameTexels(twinA));
    EXPECT_TRUE(b.sameTexels(twinB));
    EXPECT_FALSE(a.sameTexels(b));
}

TEST(AnimationState, TheUpdateTakesItsCallersReadingAndNotTheClockSource) {
    test::ManualClock clock(999999);
    Water water({});
    water.update(1234);
    EXPECT_EQ(water.generator->lastTickMs, 1234u);
    // A reading before the last one is the caller's clock going back: it
    // becomes the origin of the next step and steps nothing itself.
    const double smoothed = water.generator->ownSmoothedStep;
    water.update(1000);
    EXPECT_EQ(water.generator->lastTickMs, 1000u);
    EXPECT_EQ(water.generator->ownSmoothedStep, smoothed);
    water.update(1100);
    EXPECT_EQ(water.generator->lastTickMs, 1100u);
    EXPECT_GT(water.generator->ownSmoothedStep, 0.99 * smoothed);
}

// A seeded set-up draws from a stream of its own: the thread's random state is
// neither read nor changed, the plug-in's seed gives the plug-in's frames, and
// another seed gives the frames of the source started there.
TEST(SeededSetUp, DrawsFromItsOwnStreamAndLeavesTheThreadsAlone) {
    resetRandomState();
    for (int i = 0; i < 777; ++i) drawRandom();
    const std::uint32_t threadState = randomState();
    ParameterTable table;
    std::unique_ptr<NoiseGenerator> plugins(setUpSeededNoise(table, {}, kRandomInitialState, nullptr, 0, nullptr));
    EXPECT_EQ(randomState(), threadState);
    EXPECT_EQ(plugins->baseFrames[0][0][0], -17234);
    EXPECT_EQ(plugins->baseFrames[255][15][15], 8247);

    // Seed s: the frames a thread's source started at s builds.
    const std::uint32_t seed = 0x2468ACEu;
    ParameterTable seededTable;
    std::unique_ptr<NoiseGenerator> seeded(setUpSeededNoise(seededTable, {}, seed, nullptr, 0, nullptr));
    EXPECT_EQ(randomState(), threadState);
    setRandomState(seed);
    ParameterTable threadTable;
    std::unique_ptr<NoiseGenerator> fromThread(new NoiseGenerator(128, 128, &threadTable, nullptr, 0, nullptr));
    EXPECT_EQ(std::memcmp(seeded->baseFrames, fromThread->baseFrames, sizeof seeded->baseFrames), 0);
    // The same in every build: cells worked out apart from the code, from the
    // source's draws and the smoothing kernel.
    const std::int32_t firstRow[] = {11588, 17270, 7683, 11054};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(seeded->baseFrames[0][0][x], firstRow[x]) << "column " << x;
    EXPECT_EQ(seeded->baseFrames[255][15][15], 10367);
    EXPECT_NE(std::memcmp(seeded->baseFrames, plugins->baseFrames, sizeof seeded->baseFrames), 0);
    // The thread's build continued the thread's sequence by 65536 draws.
    RandomStream expected{seed};
    for (int i = 0; i < 65536; ++i) expected.draw();
    EXPECT_EQ(randomState(), expected.state);
}

}  // namespace
}  // namespace swell
