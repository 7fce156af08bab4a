// The one owner of the water (noise/water.h) and what each water keeps of its
// own: the set-up gives what the plug-in's initialisation gives, memory comes
// from the given allocator and goes back to it on every path, waters with
// animation states of their own do not disturb each other, and an update
// takes its clock reading from its caller alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "swell.h"
#include "noise/random_source.h"
#include "noise/water.h"
#include "params/parameter_description.h"
#include "plugin/module_state.h"
#include "support/plugin_seams.h"
#include "support/manual_clock.h"
#include "support/memory_device.h"

namespace swell {
namespace {

// The arguments go by name only: two integers given by position, which a
// swap of size and octaves would compile, do not build a WaterArgs.
template <typename T>
concept BuiltByPosition = requires { T{std::int32_t{128}, std::int32_t{8}}; };
static_assert(!BuiltByPosition<WaterArgs>);

bool sameTexels(const Water& a, const Water& b) {
    for (int t = 0; t < kTextureCount; ++t)
        if (std::memcmp(a.image(t).level(0), b.image(t).level(0), sizeof(std::uint16_t) * MemoryImage::kTexelCount) !=
            0)
            return false;
    return true;
}

// An allocator that counts its blocks and refuses the one numbered `refuse`
// (counting from 0; -1 refuses none).
struct CountingHeap {
    static inline int refuse = -1;
    static inline int asked = 0;
    static inline std::vector<void*> live;

    static void* allocate(std::size_t size, std::size_t alignment) {
        if (asked++ == refuse) return nullptr;
        void* block = kHeapAllocator.allocate(size, alignment);
        live.push_back(block);
        return block;
    }
    static void release(void* block) {
        std::erase(live, block);
        kHeapAllocator.release(block);
    }
    static void reset(int refused) {
        refuse = refused;
        asked = 0;
        live.clear();
    }
};
constexpr WaterAllocator kCountingHeap = {CountingHeap::allocate, CountingHeap::release};

TEST(Water, GivesTheTableGridClockAndBaseFramesOfTheInitialisation) {
    const WaterArgs args{.size = 77, .octaves = 11, .falloff = 0.7f, .speed = 2.5f, .multiplier = 1.25f};
    // Draws taken before the set-up do not reach it: its base frames are
    // those of a first generator.
    for (int i = 0; i < 12345; ++i) drawRandom();
    Water water;
    ASSERT_TRUE(water.create(args, {.clockMs = 4000000000u}));

    ParameterTable expected;
    assignDefaults(expected, args);
    expected.select(PARAM_STRENGTH);
    const NoiseGenerator& g = water.generator();
    EXPECT_EQ(std::memcmp(water.table().entries, expected.entries, sizeof expected.entries), 0);
    EXPECT_EQ(water.table().selected, PARAM_STRENGTH);
    EXPECT_EQ(g.parameters, &water.table());
    EXPECT_EQ(g.grid.width, 77);
    EXPECT_EQ(g.grid.height, 77);
    EXPECT_EQ(g.lastTickMs, 4000000000u);
    EXPECT_EQ(g.smoothedStep, &water.smoothedStep());
    EXPECT_EQ(water.smoothedStep(), 0.0);
    EXPECT_EQ(g.baseFrames[0][0][0], -17234);
    EXPECT_EQ(g.baseFrames[255][15][15], 8247);
    EXPECT_EQ(g.textures[0], nullptr);
    EXPECT_EQ(g.textures[1], nullptr);
    // Until the first update every texel is that of height 0.
    EXPECT_EQ(water.image(1).texel(7, 0, 0), 0x8000);

    // A repeated initialisation: the table starts over, the generator stays.
    water.table().setFloat(PARAM_STRENGTH, 42.0f);
    water.table().select(PARAM_SUN_STRENGTH);
    const NoiseGenerator* before = &water.generator();
    water.reinit(args);
    EXPECT_EQ(std::memcmp(water.table().entries, expected.entries, sizeof expected.entries), 0);
    EXPECT_EQ(water.table().selected, PARAM_STRENGTH);
    EXPECT_EQ(&water.generator(), before);
}

TEST(Water, EachWaterKeepsItsOwnStep) {
    test::resetModuleState();
    Water water;
    ASSERT_TRUE(water.create({}));
    g_smoothedStep = 0.25;
    water.update(100);
    EXPECT_EQ(g_smoothedStep, 0.25);
    EXPECT_EQ(water.smoothedStep(), 0.01 * (0.001 * 100));
    test::resetModuleState();
}

TEST(Water, TakesItsBlocksFromTheAllocatorAndGivesEachBackOnEveryPath) {
    struct Case {
        WaterFrames frames;
        int refuse;  // -1: none
        int blocks;  // asked for
    };
    // Device textures: the table and the generator; memory images add one.
    const Case cases[] = {
        {WaterFrames::deviceTextures, -1, 2}, {WaterFrames::deviceTextures, 0, 1},
        {WaterFrames::deviceTextures, 1, 2},  {WaterFrames::memoryImages, -1, 3},
        {WaterFrames::memoryImages, 0, 1},    {WaterFrames::memoryImages, 1, 2},
        {WaterFrames::memoryImages, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frames " << static_cast<int>(c.frames) << ", refusing " << c.refuse);
        CountingHeap::reset(c.refuse);
        {
            Water water;
            const bool made = water.create({.octaves = 3}, {.frames = c.frames, .allocator = &kCountingHeap});
            EXPECT_EQ(made, c.refuse < 0);
            EXPECT_EQ(static_cast<bool>(water), made);
            EXPECT_EQ(CountingHeap::asked, c.blocks);
            if (made) {
                EXPECT_EQ(water.hasImages(), c.frames == WaterFrames::memoryImages);
                const int before = CountingHeap::asked;
                for (std::uint32_t k = 1; k <= 5; ++k) water.update(k * 16);
                EXPECT_EQ(CountingHeap::asked, before) << "an update allocated";
            } else {
                EXPECT_TRUE(CountingHeap::live.empty());
            }
        }
        EXPECT_TRUE(CountingHeap::live.empty()) << CountingHeap::live.size() << " blocks not given back";
    }
}

TEST(Water, ThePluginAndTheWaterMakeTheSameMaps) {
    // Noiseinit through the entry points, on the memory device, against a
    // water with memory images, on one clock schedule.
    test::resetModuleState();
    test::ManualClock clock(500);
    Noiseinit(128, 0, 9, 0.6f, 1.5f, 1.4f);
    ASSERT_NE(g_generator, nullptr);
    Water water;
    ASSERT_TRUE(water.create({.octaves = 9, .falloff = 0.6f, .speed = 1.5f, .multiplier = 1.4f}, {.clockMs = 500}));
    std::uint32_t now = 500;
    for (int frame = 0; frame < 50; ++frame) {
        now += 16 + static_cast<std::uint32_t>(frame % 5);
        clock.set(now);
        NoiseUpdate();
        water.update(now);
    }
    EXPECT_EQ(g_generator->elapsedTime, water.generator().elapsedTime);
    EXPECT_EQ(g_smoothedStep, water.smoothedStep());
    EXPECT_EQ(
        std::memcmp(g_generator->packedMaps, water.generator().packedMaps, sizeof(std::int32_t) * 2 * kMapCells), 0);
    test::resetModuleState();
}

TEST(Water, TheDeviceAndTheMemoryImagesReceiveTheSameTexels) {
    // One water on a memory device, one with memory images, on one schedule.
    const WaterArgs args{.octaves = 12, .falloff = 0.6f, .speed = 2.0f, .multiplier = 1.25f};
    MemoryDevice device;
    device.recordCalls = false;
    Water onDevice, inMemory;
    ASSERT_TRUE(onDevice.create(args, {.frames = WaterFrames::deviceTextures, .device = device.device()}));
    ASSERT_TRUE(inMemory.create(args));
    for (std::uint32_t k = 1; k <= 30; ++k) {
        onDevice.update(k * 1000 / 24);
        inMemory.update(k * 1000 / 24);
    }
    for (int t = 0; t < kTextureCount; ++t) {
        const int id = device.idOf(onDevice.generator().textures[t]);
        ASSERT_EQ(device.levelCount(id), static_cast<int>(kMaxLevels));
        for (int m = 0; m < static_cast<int>(kMaxLevels); ++m)
            for (int r = 0; r < MemoryImage::side(m); ++r)
                for (int k = 0; k < MemoryImage::side(m); ++k)
                    ASSERT_EQ(inMemory.image(t).texel(m, r, k), device.texel(id, static_cast<UINT>(m), r, k))
                        << "texture " << t << " level " << m << " texel (" << r << ", " << k << ")";
    }
    // The teardown releases the textures on the device.
    onDevice.destroy();
    EXPECT_FALSE(onDevice);
    EXPECT_TRUE(device.violations().empty());
    EXPECT_EQ(device.liveCount(), 0);
}

TEST(AnimationState, WatersWithStatesOfTheirOwnDoNotDisturbEachOther) {
    // Two waters updated in turn on different schedules, each against a twin
    // updated alone on the same schedule.
    const WaterArgs args{.octaves = 8, .speed = 3.0f, .multiplier = 1.6f};
    Water a, b, twinA, twinB;
    for (Water* w : {&a, &b, &twinA, &twinB}) ASSERT_TRUE(w->create(args));
    for (std::uint32_t k = 1; k <= 200; ++k) {
        a.update(k * 16);
        b.update(k * 40 + (k % 7));
    }
    for (std::uint32_t k = 1; k <= 200; ++k) twinA.update(k * 16);
    for (std::uint32_t k = 1; k <= 200; ++k) twinB.update(k * 40 + (k % 7));
    EXPECT_EQ(a.smoothedStep(), twinA.smoothedStep());
    EXPECT_EQ(b.smoothedStep(), twinB.smoothedStep());
    EXPECT_NE(a.smoothedStep(), b.smoothedStep());
    EXPECT_TRUE(sameTexels(a, twinA));
    EXPECT_TRUE(sameTexels(b, twinB));
    EXPECT_FALSE(sameTexels(a, b));
}

TEST(AnimationState, TheUpdateTakesItsCallersReadingAndNotTheClockSource) {
    test::ManualClock clock(999999);
    Water water;
    ASSERT_TRUE(water.create({}));
    water.update(1234);
    EXPECT_EQ(water.generator().lastTickMs, 1234u);
    // A reading before the last one is the caller's clock going back: it
    // becomes the origin of the next step and steps nothing itself.
    const double smoothed = water.smoothedStep();
    water.update(1000);
    EXPECT_EQ(water.generator().lastTickMs, 1000u);
    EXPECT_EQ(water.smoothedStep(), smoothed);
    water.update(1100);
    EXPECT_EQ(water.generator().lastTickMs, 1100u);
    EXPECT_GT(water.smoothedStep(), 0.99 * smoothed);
}

// A seeded water draws from a stream of its own: the thread's random state is
// neither read nor changed, the plug-in's seed gives the plug-in's frames, and
// another seed gives the frames of the source started there.
TEST(SeededWater, DrawsFromItsOwnStreamAndLeavesTheThreadsAlone) {
    resetRandomState();
    for (int i = 0; i < 777; ++i) drawRandom();
    const std::uint32_t threadState = randomState();
    Water plugins;
    ASSERT_TRUE(plugins.create({}, {.seed = kRandomInitialState}));
    EXPECT_EQ(randomState(), threadState);
    EXPECT_EQ(plugins.generator().baseFrames[0][0][0], -17234);
    EXPECT_EQ(plugins.generator().baseFrames[255][15][15], 8247);

    // Seed s: the frames a thread's source started at s builds.
    const std::uint32_t seed = 0x2468ACEu;
    Water seeded;
    ASSERT_TRUE(seeded.create({}, {.seed = seed}));
    const auto& frames = seeded.generator().baseFrames;
    EXPECT_EQ(randomState(), threadState);
    setRandomState(seed);
    ParameterTable threadTable;
    double step = 0.0;
    std::unique_ptr<NoiseGenerator> fromThread(new NoiseGenerator(128, 128, &threadTable, nullptr, 0, step));
    EXPECT_EQ(std::memcmp(frames, fromThread->baseFrames, sizeof frames), 0);
    // The same in every build: cells worked out apart from the code, from the
    // source's draws and the smoothing kernel.
    const std::int32_t firstRow[] = {11588, 17270, 7683, 11054};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(frames[0][0][x], firstRow[x]) << "column " << x;
    EXPECT_EQ(frames[255][15][15], 10367);
    EXPECT_NE(std::memcmp(frames, plugins.generator().baseFrames, sizeof frames), 0);
    // The thread's build continued the thread's sequence by 65536 draws.
    RandomStream expected{seed};
    for (int i = 0; i < 65536; ++i) expected.draw();
    EXPECT_EQ(randomState(), expected.state);
}

}  // namespace
}  // namespace swell
