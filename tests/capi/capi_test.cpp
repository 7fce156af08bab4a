// libswell's C functions: its texels and heights against the plug-in's entry
// points on the memory device for the same arguments and clock readings,
// generators that live side by side, and the argument checks.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "plugin/module_state.h"
#include "support/hostile_environment.h"
#include "support/manual_clock.h"
#include "support/memory_device.h"
#include "support/noiseinit_args.h"
#include "support/platform_limits.h"
#include "support/plugin_seams.h"
#include "swell.h"
#include "swell/core.h"

namespace swell {
namespace {

constexpr int kLevels = SWELL_TEXTURE_LEVELS;

int sideOf(int level) { return SWELL_TEXTURE_SIDE >> level; }

// Both textures, every level, texel after texel.
using Texels = std::vector<std::uint16_t>;

Texels libraryTexels(const swell_generator* g) {
    Texels all;
    for (int t = 0; t < 2; ++t)
        for (int m = 0; m < kLevels; ++m) {
            std::vector<std::uint16_t> level(static_cast<std::size_t>(sideOf(m) * sideOf(m)));
            EXPECT_EQ(swell_read_level(g, t, m, level.data(), 2 * static_cast<std::size_t>(sideOf(m))), SWELL_OK);
            all.insert(all.end(), level.begin(), level.end());
        }
    return all;
}

Texels pluginTexels(const MemoryDevice& device) {
    Texels all;
    for (int t = 0; t < 2; ++t) {
        const int id = device.idOf(g_generator->textures[t]);
        for (int m = 0; m < kLevels; ++m)
            for (int r = 0; r < sideOf(m); ++r)
                for (int k = 0; k < sideOf(m); ++k) all.push_back(device.texel(id, static_cast<UINT>(m), r, k));
    }
    return all;
}

// The plug-in, driven by its entry points as a script drives it, on a memory
// device, from the state of a freshly loaded library.
class Plugin {
public:
    Plugin(const WaterArgs& args, std::uint32_t startMs) : clock_(startMs) {
        test::resetModuleState();
        g_device = device_.device();
        test::callNoiseinit(Noiseinit, args);
    }
    ~Plugin() { test::resetModuleState(); }
    void update(std::uint32_t ms) {
        clock_.set(ms);
        NoiseUpdate();
    }
    Texels texels() const { return pluginTexels(device_); }

private:
    MemoryDevice device_;
    test::ManualClock clock_;
};

using Init = WaterArgs;

// swell_create with the water's arguments in its order.
swell_generator* createLibrary(const Init& a, std::uint32_t clockMs) {
    return swell_create(a.size, a.octaves, a.falloff, a.speed, a.multiplier, clockMs);
}

struct Edit {  // a table edit before the update of the same index
    int frame;
    int index;
    float f;       // for float entries
    std::int32_t i;  // for int and bool entries
};

struct Scenario {
    const char* name;
    Init init;
    std::uint32_t startMs;
    std::vector<std::uint32_t> deltas;  // between updates
    std::vector<Edit> edits;
};

const std::vector<std::uint32_t> kFrames = {16, 17, 17, 0, 33, 250, 16, 17, 1000, 16};

const Scenario kScenarios[] = {
    {"the consumer's: still water, one update", {.size = 128, .octaves = 8, .falloff = 0.5f, .speed = 0.0f, .multiplier = 1.0f}, 0, {16}, {}},
    {"eight octaves animated", {.size = 128, .octaves = 8, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.5f}, 0, kFrames, {}},
    {"four octaves, texture 1 flat", {.size = 96, .octaves = 4, .falloff = 0.7f, .speed = 2.5f, .multiplier = 1.25f}, 5000, kFrames, {}},
    {"32 octaves, fast", {.size = 128, .octaves = 32, .falloff = 0.9f, .speed = 40.0f, .multiplier = 1.1f}, 77, kFrames, {}},
    {"no octaves", {.size = 128, .octaves = 0, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f}, 0, {16, 16}, {}},
    {"clock wraps past 2^32", {.size = 128, .octaves = 8, .falloff = 0.5f, .speed = 3.0f, .multiplier = 1.3f}, 0xFFFFFFFFu - 40u, kFrames, {}},
    {"table edits between updates",
     {.size = 128, .octaves = 8, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f},
     100,
     kFrames,
     {{2, PARAM_ANIM_SPEED, 4.0f, 0}, {4, PARAM_PAUSED, 0, 1}, {6, PARAM_OCTAVES, 0, 12}, {7, PARAM_PAUSED, 0, 0},
      {8, PARAM_FALLOFF, -0.8f, 0}}},
};

void applyEdit(const Edit& e, swell_generator* g) {
    switch (swell_parameter_kind(e.index)) {
    case SWELL_KIND_FLOAT:
        g_parameters->setFloat(e.index, e.f);
        ASSERT_EQ(swell_set_float(g, e.index, e.f), SWELL_OK);
        break;
    case SWELL_KIND_INT:
        g_parameters->setInt(e.index, e.i);
        ASSERT_EQ(swell_set_int(g, e.index, e.i), SWELL_OK);
        break;
    default:
        g_parameters->setBool(e.index, e.i != 0);
        ASSERT_EQ(swell_set_bool(g, e.index, e.i), SWELL_OK);
        break;
    }
}

TEST(CoreLibrary, TexelsAndHeightsAreThePluginsForTheSameArgumentsAndClock) {
    const float probes[][2] = {{0.0f, 0.0f}, {3.25f, -7.5f}, {-120.0f, 44.0f}, {1000.5f, 1000.25f}};
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        Plugin plugin(s.init, s.startMs);
        swell_generator* g =
            createLibrary(s.init, s.startMs);
        ASSERT_NE(g, nullptr);
        // Before any update both sides hold the flat sea.
        EXPECT_EQ(libraryTexels(g), Texels(libraryTexels(g).size(), 32768));
        std::uint32_t now = s.startMs;
        for (std::size_t f = 0; f < s.deltas.size(); ++f) {
            for (const Edit& e : s.edits)
                if (e.frame == static_cast<int>(f)) applyEdit(e, g);
            now += s.deltas[f];
            plugin.update(now);
            ASSERT_EQ(swell_update(g, now), SWELL_OK);
            ASSERT_EQ(libraryTexels(g), plugin.texels()) << "after update " << f;
            for (const auto& p : probes) {
                const float expected = g_generator->heightAt(p[0], p[1]);
                const float actual = swell_height_at(g, p[0], p[1]);
                EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0)
                    << "height at " << p[0] << ", " << p[1] << ": " << actual << ", plug-in " << expected;
            }
        }
        swell_destroy(g);
    }
}

// The first texels of the consumer example's line. The first four are the
// plug-in's documented values at time 0; the test above shows the library
// gives exactly the plug-in's texels in this scenario.
TEST(CoreLibrary, ConsumerExampleGivesThePluginsFirstTexels) {
    swell_generator* g = swell_create(128, 8, 0.5f, 0.0f, 1.0f, 0);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(swell_update(g, 16), SWELL_OK);
    std::uint16_t level0[128 * 128];
    ASSERT_EQ(swell_read_level(g, 0, 0, level0, 256), SWELL_OK);
    const std::uint16_t golden0[] = {30844, 30331, 30116, 30354};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(level0[k], golden0[k]) << "texel " << k;
    ASSERT_EQ(swell_read_level(g, 1, 0, level0, 256), SWELL_OK);
    const std::uint16_t golden1[] = {32643, 32611, 32597, 32612};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(level0[k], golden1[k]) << "texture 1 texel " << k;
    swell_destroy(g);
}

// A run of one generator: its arguments, first clock reading and the step
// between its updates.
struct GeneratorRun {
    Init init;
    std::uint32_t start, step;
};

Texels runAlone(const GeneratorRun& run, int updates) {
    swell_generator* g =
        createLibrary(run.init, run.start);
    EXPECT_NE(g, nullptr);
    if (g == nullptr) return {};
    for (int u = 1; u <= updates; ++u) swell_update(g, run.start + static_cast<std::uint32_t>(u) * run.step);
    Texels texels = libraryTexels(g);
    swell_destroy(g);
    return texels;
}

// Generators updated in turn, with their own speeds and clocks, each end as
// the same generator run alone: none shares its smoothed step or clock.
TEST(CoreLibrary, GeneratorsLiveSideBySideWithTheirOwnAnimation) {
    const GeneratorRun runs[] = {{{.size = 128, .octaves = 8, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.5f}, 0, 16}, {{.size = 64, .octaves = 6, .falloff = 0.6f, .speed = 5.0f, .multiplier = 1.2f}, 90000, 33},
                        {{.size = 128, .octaves = 12, .falloff = 0.4f, .speed = 0.5f, .multiplier = 2.0f}, 0xFFFFFF00u, 100}};
    constexpr int kRuns = 3, kUpdates = 40;
    Texels alone[kRuns];
    for (int r = 0; r < kRuns; ++r) alone[r] = runAlone(runs[r], kUpdates);
    swell_generator* together[kRuns];
    for (int r = 0; r < kRuns; ++r)
        together[r] = createLibrary(runs[r].init, runs[r].start);
    for (int u = 1; u <= kUpdates; ++u)
        for (int r = 0; r < kRuns; ++r)
            swell_update(together[r], runs[r].start + static_cast<std::uint32_t>(u) * runs[r].step);
    for (int r = 0; r < kRuns; ++r) {
        EXPECT_EQ(libraryTexels(together[r]), alone[r]) << "generator " << r;
        swell_destroy(together[r]);
    }
    EXPECT_NE(alone[0], alone[1]);
}

// Generators made and updated on threads of their own at the same time each
// end as the same generator run alone on this thread: the library keeps no
// state that one generator's calls could change under another's.
TEST(CoreLibrary, GeneratorsOnDifferentThreadsAtOnceAnimateAsAlone) {
    if (!swell::test::kThreadsStart) GTEST_SKIP() << swell::test::kNoThreads;
    const GeneratorRun runs[] = {{{.size = 128, .octaves = 8, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.5f}, 0, 16},
                        {{.size = 64, .octaves = 6, .falloff = 0.6f, .speed = 5.0f, .multiplier = 1.2f}, 90000, 33},
                        {{.size = 128, .octaves = 12, .falloff = 0.4f, .speed = 0.5f, .multiplier = 2.0f}, 0xFFFFFF00u, 100},
                        {{.size = 128, .octaves = 32, .falloff = 0.9f, .speed = 40.0f, .multiplier = 1.1f}, 77, 17}};
    constexpr int kRuns = 4, kUpdates = 60, kRounds = 3;
    Texels alone[kRuns];
    for (int r = 0; r < kRuns; ++r) alone[r] = runAlone(runs[r], kUpdates);
    for (int round = 0; round < kRounds; ++round) {
        Texels threaded[kRuns];
        std::vector<std::thread> threads;
        for (int r = 0; r < kRuns; ++r) threads.emplace_back([&, r] { threaded[r] = runAlone(runs[r], kUpdates); });
        for (std::thread& t : threads) t.join();
        for (int r = 0; r < kRuns; ++r) EXPECT_EQ(threaded[r], alone[r]) << "round " << round << ", generator " << r;
    }
}

// A game's own clock may go back (a restarted level timer): the update with
// the earlier reading shows the same frame again, and from then on the water
// moves exactly as under a clock that never went back, with the same gaps
// between readings. A wrap of the 32-bit count is an ordinary step: a clock
// that wraps animates exactly as one that starts elsewhere.
TEST(CoreLibrary, AClockThatGoesBackHoldsTheFrameAndAWrapIsAStep) {
    struct Case {
        const char* what;
        std::uint32_t start;
        std::uint32_t back;  // ms the clock goes back after kBefore updates; 0: it never does
    };
    const Case cases[] = {
        {"1 ms back", 100000, 1},
        {"17 ms back", 100000, 17},
        {"back to the start of the count", 100000, 100000 + 16 * 30},
        {"back across the wrap", 0xFFFFFF00u, 0x200},
        {"2^31 ms back", 100000, 0x80000000u},
        {"a wrap while going forward", 0xFFFFFE00u, 0},
    };
    constexpr int kBefore = 30, kAfter = 60;
    constexpr std::uint32_t kStep = 16, kOrigin = 1000;
    const Init init{.size = 128, .octaves = 8, .falloff = 0.7f, .speed = 2.0f, .multiplier = 1.25f};
    for (const Case& c : cases) {
        // The reference: readings kStep apart from an origin far from the wrap.
        swell_generator* steady = createLibrary(init, kOrigin);
        swell_generator* g = createLibrary(init, c.start);
        ASSERT_NE(steady, nullptr);
        ASSERT_NE(g, nullptr);
        std::uint32_t now = c.start, steadyNow = kOrigin;
        for (int u = 0; u < kBefore; ++u) {
            swell_update(g, now += kStep);
            swell_update(steady, steadyNow += kStep);
        }
        Texels before = libraryTexels(g);
        EXPECT_EQ(before, libraryTexels(steady)) << c.what << ": before";
        if (c.back != 0) {
            swell_update(g, now -= c.back);
            EXPECT_EQ(libraryTexels(g), before) << c.what << ": the frame should hold still";
        }
        for (int u = 0; u < kAfter; ++u) {
            swell_update(g, now += kStep);
            swell_update(steady, steadyNow += kStep);
        }
        const Texels after = libraryTexels(g);
        EXPECT_EQ(after, libraryTexels(steady)) << c.what << ": after";
        EXPECT_NE(after, before) << c.what << ": the water should move on";
        swell_destroy(g);
        swell_destroy(steady);
    }
}

// An engine may call with its own rounding mode set. The library computes in
// the plug-in's environment (as the plug-in's entry points do), so its texels
// and heights stay the plug-in's, and the caller's mode is back afterwards.
TEST(CoreLibrary, CallersRoundingModeChangesNoTexelAndIsGivenBack) {
    if (!swell::test::kRoundingModesSet) GTEST_SKIP() << swell::test::kNoRoundingModes;
    const GeneratorRun run{{.size = 128, .octaves = 8, .falloff = 0.7f, .speed = 2.0f, .multiplier = 1.25f}, 0, 16};
    constexpr int kUpdates = 20;
    auto heightAfterOneUpdate = [] {
        swell_generator* g = swell_create(128, 8, 0.7f, 2.0f, 1.25f, 0);
        swell_update(g, 16);
        const float height = swell_height_at(g, 3.25f, -7.5f);
        swell_destroy(g);
        return height;
    };
    const Texels expected = runAlone(run, kUpdates);
    const float expectedHeight = heightAfterOneUpdate();
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        const Texels texels = runAlone(run, kUpdates);
        const float height = heightAfterOneUpdate();
        const int after = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(after, mode);
        EXPECT_EQ(texels, expected) << "rounding mode " << mode;
        EXPECT_EQ(std::memcmp(&height, &expectedHeight, sizeof height), 0) << "rounding mode " << mode;
    }
}

TEST(CoreLibrary, TableEntriesByIndexAndByName) {
    struct Case {
        const char* name;
        int index;
        int kind;
    };
    const Case cases[] = {{"Noise strength", PARAM_STRENGTH, SWELL_KIND_FLOAT},
                          {"Octaves", PARAM_OCTAVES, SWELL_KIND_INT},
                          {"Animation speed", PARAM_ANIM_SPEED, SWELL_KIND_FLOAT},
                          {"Pause animation", PARAM_PAUSED, SWELL_KIND_BOOL},
                          {"Diffuse sky reflection", PARAM_DIFFUSE_SKY, SWELL_KIND_BOOL}};
    for (const Case& c : cases) {
        EXPECT_EQ(swell_parameter_index(c.name), c.index) << c.name;
        EXPECT_STREQ(swell_parameter_name(c.index), c.name);
        EXPECT_EQ(swell_parameter_kind(c.index), c.kind) << c.name;
    }
    EXPECT_EQ(swell_parameter_index("no such entry"), -1);
    EXPECT_EQ(swell_parameter_index(nullptr), -1);
    EXPECT_EQ(swell_parameter_name(SWELL_PARAMETER_COUNT), nullptr);
    EXPECT_EQ(swell_parameter_kind(-1), -1);

    swell_generator* g = swell_create(128, 8, 0.5f, 1.0f, 1.0f, 0);
    float f = 0.0f;
    std::int32_t i = 0;
    int b = -1;
    // The arguments and a default, as the plug-in's table holds them.
    ASSERT_EQ(swell_get_float(g, PARAM_FALLOFF, &f), SWELL_OK);
    EXPECT_EQ(f, 0.5f);
    ASSERT_EQ(swell_get_int(g, PARAM_OCTAVES, &i), SWELL_OK);
    EXPECT_EQ(i, 8);
    ASSERT_EQ(swell_get_float(g, PARAM_STRENGTH, &f), SWELL_OK);
    EXPECT_EQ(f, 0.9f);
    ASSERT_EQ(swell_get_bool(g, PARAM_SMOOTH, &b), SWELL_OK);
    EXPECT_EQ(b, 1);

    EXPECT_EQ(swell_set_float_by_name(g, "Noise scale", 0.5f), SWELL_OK);
    EXPECT_EQ(swell_get_float(g, PARAM_SCALE, &f), SWELL_OK);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(swell_set_int_by_name(g, "Octaves", 3), SWELL_OK);
    EXPECT_EQ(swell_get_int(g, PARAM_OCTAVES, &i), SWELL_OK);
    EXPECT_EQ(i, 3);
    // Any int but 0 is true, whatever its low byte holds; each row starts
    // from the other value.
    const struct {
        int value;
        int expected;
    } bools[] = {{0, 0}, {1, 1}, {7, 1}, {256, 1}, {-1, 1}, {INT_MIN, 1}, {0x7FFFFF00, 1}};
    const struct {
        const char* what;
        swell_status (*set)(swell_generator*, int);
    } setters[] = {
        {"swell_set_bool", [](swell_generator* h, int v) { return swell_set_bool(h, PARAM_PAUSED, v); }},
        {"swell_set_bool_by_name",
         [](swell_generator* h, int v) { return swell_set_bool_by_name(h, "Pause animation", v); }},
    };
    for (const auto& setter : setters)
        for (const auto& row : bools) {
            ASSERT_EQ(swell_set_bool(g, PARAM_PAUSED, 1 - row.expected), SWELL_OK);
            EXPECT_EQ(setter.set(g, row.value), SWELL_OK);
            EXPECT_EQ(swell_get_bool(g, PARAM_PAUSED, &b), SWELL_OK);
            EXPECT_EQ(b, row.expected) << setter.what << " of " << row.value;
        }
    ASSERT_EQ(swell_set_bool(g, PARAM_PAUSED, 1), SWELL_OK);

    // Refused calls change nothing.
    const struct {
        const char* what;
        swell_status status, expected;
    } refusals[] = {
        {"float into an int entry", swell_set_float(g, PARAM_OCTAVES, 2.0f), SWELL_ERROR_KIND},
        {"int into a float entry", swell_set_int(g, PARAM_FALLOFF, 2), SWELL_ERROR_KIND},
        {"bool into a float entry", swell_set_bool(g, PARAM_STRENGTH, 1), SWELL_ERROR_KIND},
        {"index past the table", swell_set_float(g, SWELL_PARAMETER_COUNT, 1.0f), SWELL_ERROR_ARGUMENT},
        {"negative index", swell_set_int(g, -1, 1), SWELL_ERROR_ARGUMENT},
        {"unknown name", swell_set_float_by_name(g, "Noise", 1.0f), SWELL_ERROR_ARGUMENT},
        {"null name", swell_set_bool_by_name(g, nullptr, 1), SWELL_ERROR_ARGUMENT},
        {"null generator", swell_set_float(nullptr, PARAM_FALLOFF, 1.0f), SWELL_ERROR_ARGUMENT},
        {"null result", swell_get_float(g, PARAM_FALLOFF, nullptr), SWELL_ERROR_ARGUMENT},
        {"get of the wrong kind", swell_get_int(g, PARAM_FALLOFF, &i), SWELL_ERROR_KIND},
    };
    for (const auto& r : refusals) EXPECT_EQ(r.status, r.expected) << r.what;
    EXPECT_EQ(swell_get_int(g, PARAM_OCTAVES, &i), SWELL_OK);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(swell_get_float(g, PARAM_FALLOFF, &f), SWELL_OK);
    EXPECT_EQ(f, 0.5f);
    swell_destroy(g);
}

TEST(CoreLibrary, ReadLevelHonoursThePitchAndRefusesWhatDoesNotFit) {
    swell_generator* g = swell_create(128, 8, 0.5f, 1.0f, 1.0f, 0);
    ASSERT_EQ(swell_update(g, 16), SWELL_OK);
    // Level 3 (16 x 16) with a pitch of 40 bytes: the 8 bytes after each row
    // keep their fill.
    constexpr int kSide = 16;
    constexpr std::size_t kPitch = 40;
    std::vector<unsigned char> padded(kPitch * kSide, 0xAB);
    ASSERT_EQ(swell_read_level(g, 1, 3, reinterpret_cast<std::uint16_t*>(padded.data()), kPitch), SWELL_OK);
    std::vector<std::uint16_t> tight(kSide * kSide);
    ASSERT_EQ(swell_read_level(g, 1, 3, tight.data(), 2 * kSide), SWELL_OK);
    for (int r = 0; r < kSide; ++r) {
        EXPECT_EQ(std::memcmp(&padded[r * kPitch], &tight[static_cast<std::size_t>(r * kSide)], 2 * kSide), 0)
            << "row " << r;
        for (std::size_t b = 2 * kSide; b < kPitch; ++b) EXPECT_EQ(padded[r * kPitch + b], 0xAB) << "row " << r;
    }

    std::uint16_t buffer[128 * 128];
    const struct {
        const char* what;
        swell_status status;
    } refusals[] = {
        {"pitch one byte short", swell_read_level(g, 0, 0, buffer, 255)},
        {"pitch 0", swell_read_level(g, 0, 7, buffer, 0)},
        {"texture 2", swell_read_level(g, 2, 0, buffer, 256)},
        {"texture -1", swell_read_level(g, -1, 0, buffer, 256)},
        {"level 8", swell_read_level(g, 0, 8, buffer, 256)},
        {"level -1", swell_read_level(g, 0, -1, buffer, 256)},
        {"null buffer", swell_read_level(g, 0, 0, nullptr, 256)},
        {"null generator", swell_read_level(nullptr, 0, 0, buffer, 256)},
        {"update of null", swell_update(nullptr, 16)},
    };
    for (const auto& r : refusals) EXPECT_EQ(r.status, SWELL_ERROR_ARGUMENT) << r.what;
    EXPECT_EQ(swell_height_at(nullptr, 1.0f, 2.0f), 0.0f);
    swell_destroy(g);
    swell_destroy(nullptr);
}

// A debug build of a game may run with the invalid-operation trap unmasked.
// Every argument check then still answers (a signalling NaN compared outside
// the library's floating-point guard would end the process with SIGFPE), and
// each call gives the host its words back.
TEST(CoreLibrary, ArgumentsNeverTrapUnderTheHostsUnmaskedTraps) {
    if (!test::kHostFpWords) GTEST_SKIP() << "no floating-point control words to unmask here";
    const double nans = std::numeric_limits<double>::signaling_NaN();
    const float nansf = std::numeric_limits<float>::signaling_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    swell_generator* g = swell_create(128, 8, 0.5f, 1.0f, 1.0f, 0);
    ASSERT_NE(g, nullptr);
    float height = 0.0f;
    const struct {
        const char* what;
        std::function<bool()> call;  // true when the call answered as its contract says
    } cases[] = {
        {"seek to a signalling NaN", [&] { return swell_seek(g, nans) == SWELL_ERROR_ARGUMENT; }},
        {"seek to a negative signalling NaN", [&] { return swell_seek(g, -nans) == SWELL_ERROR_ARGUMENT; }},
        {"seek to a quiet NaN",
         [&] { return swell_seek(g, std::numeric_limits<double>::quiet_NaN()) == SWELL_ERROR_ARGUMENT; }},
        {"seek to infinity", [&] { return swell_seek(g, inf) == SWELL_ERROR_ARGUMENT; }},
        {"seek to minus infinity", [&] { return swell_seek(g, -inf) == SWELL_ERROR_ARGUMENT; }},
        {"seek of null to a signalling NaN", [&] { return swell_seek(nullptr, nans) == SWELL_ERROR_ARGUMENT; }},
        {"seek to a finite time", [&] { return swell_seek(g, 2.5) == SWELL_OK; }},
        {"falloff set to a signalling NaN",
         [&] { return swell_set_float_by_name(g, "Noise falloff", nansf) == SWELL_OK && swell_update(g, 16) == SWELL_OK; }},
        {"height at a signalling NaN", [&] { return swell_height(g, nansf, nansf, &height) == SWELL_OK; }},
        {"made with signalling NaNs", [&] {
             swell_generator* odd = swell_create(128, 8, nansf, nansf, nansf, 0);
             const bool made = odd != nullptr && swell_update(odd, 16) == SWELL_OK;
             swell_destroy(odd);
             return made;
         }},
    };
    for (const auto& c : cases) {
        bool answered = false;
        const test::FpWords after = test::underHostileWords([&] { answered = c.call(); });
        EXPECT_TRUE(answered) << c.what;
        EXPECT_EQ(after, test::kHostileWords) << c.what;
    }
    swell_destroy(g);
}

// SWELL_WRITTEN_VERSION: the project's version as its CMakeLists.txt writes it.
TEST(CoreLibrary, VersionIsTheProjects) { EXPECT_STREQ(swell_version(), SWELL_WRITTEN_VERSION); }

}  // namespace
}  // namespace swell
