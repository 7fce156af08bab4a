// libswell's water at a given time and its seeds: a seek shows what an update
// reaching that time shows and depends on nothing the generator did before;
// the smoothed speed and the clock survive it; times past the fraction range
// follow the update's rule; seeds give their own water and disturb no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "swell/core.h"
#include "swell/core.hpp"

namespace {

// Both textures, every level, texel after texel.
using Texels = std::vector<std::uint16_t>;

Texels texelsOf(const swell_generator* g) {
    Texels all;
    for (int t = 0; t < 2; ++t)
        for (int m = 0; m < SWELL_TEXTURE_LEVELS; ++m) {
            const int side = SWELL_TEXTURE_SIDE >> m;
            std::vector<std::uint16_t> level(static_cast<std::size_t>(side * side));
            EXPECT_EQ(swell_read_level(g, t, m, level.data(), 2 * static_cast<std::size_t>(side)), SWELL_OK);
            all.insert(all.end(), level.begin(), level.end());
        }
    return all;
}

// Heights at a few positions, as bit patterns (so -0 and NaN compare too).
std::vector<std::uint32_t> heightsOf(const swell_generator* g) {
    const float probes[][2] = {{0.0f, 0.0f}, {3.25f, -7.5f}, {-120.0f, 44.0f}, {1000.5f, 1000.25f}};
    std::vector<std::uint32_t> bits;
    for (const auto& p : probes) {
        float h = 0.0f;
        EXPECT_EQ(swell_height(g, p[0], p[1], &h), SWELL_OK);
        std::uint32_t b;
        std::memcpy(&b, &h, sizeof b);
        bits.push_back(b);
    }
    return bits;
}

struct Water {
    Texels texels;
    std::vector<std::uint32_t> heights;
    bool operator==(const Water&) const = default;
};

Water waterOf(const swell_generator* g) { return {texelsOf(g), heightsOf(g)}; }

struct Init {
    const char* name;
    std::int32_t octaves;
    float falloff, speed, multiplier;
};

// Octave counts that fill both textures, leave texture 1 flat, end inside a
// group, use all four maps, and the clamp at 32; multipliers that put high
// octaves far past the 32-bit frame range.
const Init kInits[] = {
    {"8 octaves", 8, 0.5f, 1.0f, 1.5f},
    {"4 octaves", 4, 0.7f, 2.5f, 1.25f},
    {"6 octaves", 6, 0.6f, 3.0f, 2.0f},
    {"16 octaves", 16, 0.8f, 0.5f, 1.3f},
    {"32 octaves, fast", 32, 0.9f, 40.0f, 1.1f},
};

swell_generator* make(const Init& i, std::uint32_t clockMs = 0, std::uint32_t seed = SWELL_PLUGIN_SEED) {
    return swell_create_seeded(128, i.octaves, i.falloff, i.speed, i.multiplier, clockMs, seed);
}

// Updates at uneven frame intervals, a pause and a speed change on the way:
// a generator with a history that a seek must not depend on.
void runLong(swell_generator* g, int updates) {
    std::uint32_t now = 0;
    const std::uint32_t deltas[] = {16, 17, 33, 0, 250, 16, 1000};
    for (int u = 0; u < updates; ++u) {
        if (u == updates / 3) swell_set_bool_by_name(g, "Pause animation", 1);
        if (u == updates / 3 + 5) swell_set_bool_by_name(g, "Pause animation", 0);
        if (u == updates / 2) swell_set_float_by_name(g, "Animation speed", 7.0f);
        now += deltas[u % 7];
        ASSERT_EQ(swell_update(g, now), SWELL_OK);
    }
}

const double kTimes[] = {0.0, 0.25, 1.5, 7.75, 100.125, 255.9, 256.5, -3.25, -300.75, 1.0e6 + 0.5, 0x1p31 + 0.75,
                         12345.0625};

TEST(Seek, ShuffledOrOrderedOnFreshOrLongRunningGeneratorsShowsTheSameWater) {
    for (const Init& init : kInits) {
        SCOPED_TRACE(init.name);
        // Each time seeked once on a generator of its own.
        std::vector<Water> reference;
        for (double t : kTimes) {
            swell_generator* g = make(init);
            ASSERT_EQ(swell_seek(g, t), SWELL_OK);
            EXPECT_EQ(swell_time(g), t);
            reference.push_back(waterOf(g));
            swell_destroy(g);
        }
        EXPECT_NE(reference[0], reference[1]);

        std::vector<std::size_t> shuffled(std::size(kTimes));
        for (std::size_t k = 0; k < shuffled.size(); ++k) shuffled[k] = k;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1234));
        std::vector<std::size_t> ordered = shuffled;
        std::sort(ordered.begin(), ordered.end());

        for (int updates : {0, 300}) {
            for (const auto* order : {&ordered, &shuffled}) {
                SCOPED_TRACE(std::string(updates == 0 ? "fresh" : "after 300 updates") +
                             (order == &ordered ? ", in order" : ", shuffled"));
                swell_generator* g = make(init);
                runLong(g, updates);
                for (std::size_t k : *order) {
                    ASSERT_EQ(swell_seek(g, kTimes[k]), SWELL_OK);
                    EXPECT_EQ(swell_time(g), kTimes[k]);
                    EXPECT_TRUE(waterOf(g) == reference[k]) << "time " << kTimes[k];
                }
                swell_destroy(g);
            }
        }
    }
}

TEST(Seek, ToTheCurrentTimeLeavesEveryTexelAndIsWhatTheUpdateShowed) {
    for (const Init& init : kInits) {
        for (int updates : {1, 7, 100, 333}) {
            SCOPED_TRACE(std::string(init.name) + ", " + std::to_string(updates) + " updates");
            swell_generator* g = make(init);
            runLong(g, updates);
            const Water updated = waterOf(g);
            const double t = swell_time(g);
            ASSERT_EQ(swell_seek(g, t), SWELL_OK);
            EXPECT_TRUE(waterOf(g) == updated);
            // A fresh generator seeking that time shows the same water.
            swell_generator* fresh = make(init);
            ASSERT_EQ(swell_seek(fresh, t), SWELL_OK);
            EXPECT_TRUE(waterOf(fresh) == updated);
            swell_destroy(fresh);
            swell_destroy(g);
        }
    }
}

// A seek leaves the smoothed speed and the clock reading alone: a generator
// that seeks away and back between its updates animates exactly as its twin
// that never seeks, and one that seeks to t carries on from t.
TEST(Seek, LeavesTheSmoothedSpeedAndTheClockToTheNextUpdate) {
    const Init& init = kInits[0];
    swell_generator* plain = make(init);
    swell_generator* seeking = make(init);
    std::uint32_t now = 0;
    for (int u = 0; u < 60; ++u) {
        now += u % 3 == 0 ? 33 : 16;
        ASSERT_EQ(swell_update(plain, now), SWELL_OK);
        ASSERT_EQ(swell_update(seeking, now), SWELL_OK);
        const double t = swell_time(seeking);
        ASSERT_EQ(swell_seek(seeking, 1000.0 + u), SWELL_OK);
        ASSERT_EQ(swell_seek(seeking, t), SWELL_OK);
    }
    EXPECT_EQ(swell_time(seeking), swell_time(plain));
    EXPECT_TRUE(waterOf(seeking) == waterOf(plain));

    // Both now at the same smoothed step; one jumps ahead by 50 steps first.
    const double before = swell_time(plain);
    ASSERT_EQ(swell_seek(seeking, before + 50.0), SWELL_OK);
    now += 16;
    ASSERT_EQ(swell_update(plain, now), SWELL_OK);
    ASSERT_EQ(swell_update(seeking, now), SWELL_OK);
    const double step = swell_time(plain) - before;
    EXPECT_GT(step, 0.0);
    EXPECT_NEAR(swell_time(seeking) - (before + 50.0), step, 1e-9);
    swell_destroy(plain);
    swell_destroy(seeking);
}

// From 2^52 steps on a double keeps no fraction; the update then takes the
// time modulo 256, the frame cycle, and so does a seek. With a multiplier of
// 1 every octave runs at octave 0's speed, so a time and its remainder modulo
// 256 show the same water, also past the 32-bit frame numbers below 2^52.
TEST(Seek, TimesBeyondTheFractionRangeFollowTheUpdatesRule) {
    const Init init{"multiplier 1", 8, 0.5f, 1.0f, 1.0f};
    const struct {
        double time, stored, same;  // seeked, what swell_time gives, a time with the same water
    } cases[] = {
        {0x1p31 + 0.5, 0x1p31 + 0.5, 0.5},
        {0x1p40 + 3.25, 0x1p40 + 3.25, 3.25},
        {0x1p52 + 5.0, 5.0, 5.0},
        {0x1p52 + 256.0 * 3 + 2.0, 2.0, 2.0},
        {-0x1p52 - 3.0, -3.0, -3.0},
        {0x1p60 + 0x1p12, 0.0, 0.0},
        {1.0e300, std::fmod(1.0e300, 256.0), std::fmod(1.0e300, 256.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        swell_generator* far = make(init);
        swell_generator* near = make(init);
        ASSERT_EQ(swell_seek(far, c.time), SWELL_OK);
        ASSERT_EQ(swell_seek(near, c.same), SWELL_OK);
        EXPECT_EQ(swell_time(far), c.stored);
        EXPECT_TRUE(waterOf(far) == waterOf(near));
        swell_destroy(far);
        swell_destroy(near);
    }
}

TEST(Seek, RefusesWhatIsNotATimeAndChangesNothing) {
    swell_generator* g = make(kInits[0]);
    runLong(g, 20);
    const Water before = waterOf(g);
    const double t = swell_time(g);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(swell_seek(g, bad), SWELL_ERROR_ARGUMENT) << bad;
        EXPECT_EQ(swell_time(g), t);
        EXPECT_TRUE(waterOf(g) == before);
    }
    EXPECT_EQ(swell_seek(nullptr, 1.0), SWELL_ERROR_ARGUMENT);
    EXPECT_TRUE(std::isnan(swell_time(nullptr)));
    swell_destroy(g);
}

// After the octave count is lowered an update still packs what earlier
// updates left in the octaves above it; a seek starts them at zero, so it
// shows what a generator that never had more octaves shows.
TEST(Seek, OctavesLeftOutByTheTableCountAsZero) {
    const Init wide{"12 octaves", 12, 0.6f, 2.0f, 1.5f};
    swell_generator* lowered = make(wide);
    runLong(lowered, 50);
    ASSERT_EQ(swell_set_int_by_name(lowered, "Octaves", 6), SWELL_OK);
    ASSERT_EQ(swell_update(lowered, 100000), SWELL_OK);
    const Water stale = waterOf(lowered);
    ASSERT_EQ(swell_seek(lowered, swell_time(lowered)), SWELL_OK);

    const Init narrow{"6 octaves", 6, 0.6f, 2.0f, 1.5f};
    swell_generator* always = make(narrow);
    ASSERT_EQ(swell_seek(always, swell_time(lowered)), SWELL_OK);
    EXPECT_TRUE(waterOf(lowered) == waterOf(always));
    EXPECT_FALSE(stale == waterOf(always));
    swell_destroy(lowered);
    swell_destroy(always);
}

// The 60 fps and 30 fps runs of the same ten seconds of clock differ (the
// smoothing follows the frames), while seeking the same time gives one sea.
TEST(Seek, GivesWaterThatDoesNotDependOnTheFrameRate) {
    const Init& init = kInits[0];
    swell_generator* fast = make(init);
    swell_generator* slow = make(init);
    for (std::uint32_t ms = 0; ms <= 10000; ms += 16) swell_update(fast, ms);
    for (std::uint32_t ms = 0; ms <= 10000; ms += 33) swell_update(slow, ms);
    EXPECT_FALSE(waterOf(fast) == waterOf(slow));
    ASSERT_EQ(swell_seek(fast, 10.0), SWELL_OK);
    ASSERT_EQ(swell_seek(slow, 10.0), SWELL_OK);
    EXPECT_TRUE(waterOf(fast) == waterOf(slow));
    swell_destroy(fast);
    swell_destroy(slow);
}

TEST(Seed, SeedsGiveTheirOwnWaterAndDisturbNoOtherGenerator) {
    const Init& init = kInits[0];
    auto seaOf = [&](std::uint32_t seed) {
        swell_generator* g = make(init, 0, seed);
        swell_seek(g, 3.5);
        const Water w = waterOf(g);
        swell_destroy(g);
        return w;
    };
    const std::uint32_t seeds[] = {0u, 1u, 2u, 7u, 0x40000000u, 0x7FFFFFFFu};
    std::vector<Water> seas;
    for (std::uint32_t s : seeds) seas.push_back(seaOf(s));
    for (std::size_t a = 0; a < seas.size(); ++a)
        for (std::size_t b = a + 1; b < seas.size(); ++b)
            EXPECT_FALSE(seas[a] == seas[b]) << "seeds " << seeds[a] << " and " << seeds[b];
    // A draw is bits 16 to 30 of the state, and no bit reaches a lower one in
    // the source's step: bit 31 of a seed never shows, as the header says.
    EXPECT_TRUE(seaOf(7u | 0x80000000u) == seas[3]);

    // Generators made in between, seeded or not, change no other's water.
    swell_generator* first = make(init, 0, 7u);
    swell_generator* plugin = swell_create(128, init.octaves, init.falloff, init.speed, init.multiplier, 0);
    swell_generator* other = make(init, 0, 2u);
    swell_generator* again = make(init, 0, 7u);
    swell_generator* pluginAgain = swell_create(128, init.octaves, init.falloff, init.speed, init.multiplier, 0);
    for (swell_generator* g : {first, plugin, other, again, pluginAgain}) swell_seek(g, 3.5);
    EXPECT_TRUE(waterOf(first) == seas[3]);
    EXPECT_TRUE(waterOf(again) == seas[3]);
    EXPECT_TRUE(waterOf(other) == seas[2]);
    // swell_create is the plug-in's seed, however many generators came first.
    EXPECT_TRUE(waterOf(plugin) == seas[1]);
    EXPECT_TRUE(waterOf(pluginAgain) == seas[1]);
    for (swell_generator* g : {first, plugin, other, again, pluginAgain}) swell_destroy(g);
}

// The header's ranges: for falloffs of 0 and more the texels stay within the
// heights -1..+1 (16384..49152, one unit of rounding either side) and the
// height query within +-strength.
TEST(Ranges, TexelsAndHeightsStayWithinWhatTheHeaderStates) {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> anyTime(-1.0e4, 1.0e4);
    std::uniform_real_distribution<float> anyPosition(-500.0f, 500.0f);
    std::uint16_t lowest = 65535, highest = 0;
    float extreme = 0.0f;
    for (float falloff : {0.0f, 0.3f, 0.5f, 1.0f, 2.0f})
        for (std::int32_t octaves : {4, 8, 16})
            for (std::uint32_t seed = 1; seed <= 4; ++seed) {
                swell_generator* g = swell_create_seeded(128, octaves, falloff, 1.0f, 1.7f, 0, seed);
                for (int k = 0; k < 5; ++k) {
                    ASSERT_EQ(swell_seek(g, anyTime(random)), SWELL_OK);
                    const Texels texels = texelsOf(g);
                    const auto [lo, hi] = std::minmax_element(texels.begin(), texels.end());
                    lowest = std::min(lowest, *lo);
                    highest = std::max(highest, *hi);
                    for (int p = 0; p < 50; ++p) {
                        float h = 0.0f;
                        swell_height(g, anyPosition(random), anyPosition(random), &h);
                        extreme = std::max(extreme, std::fabs(h));
                    }
                }
                swell_destroy(g);
            }
    EXPECT_GE(lowest, 16384 - 1);
    EXPECT_LE(highest, 49152 + 1);
    EXPECT_LE(extreme, 0.9f * 1.0001f);  // the default strength
    // The bounds are near what the water reaches, not loose.
    EXPECT_LT(lowest, 32768 - 8192);
    EXPECT_GT(highest, 32768 + 8192);
}

// The size argument sizes the plug-in's vertex grid, which the library does
// not have: any value gives the same bytes.
TEST(Create, SizeChangesNothing) {
    auto seaOf = [](std::int32_t size) {
        swell_generator* g = swell_create(size, 8, 0.5f, 1.0f, 1.5f, 0);
        for (std::uint32_t ms = 16; ms <= 800; ms += 16) swell_update(g, ms);
        const Water w = waterOf(g);
        swell_destroy(g);
        return w;
    };
    const Water reference = seaOf(128);
    for (std::int32_t size : {64, 0, -5, 5000, INT32_MIN, INT32_MAX}) EXPECT_TRUE(seaOf(size) == reference) << size;
}

TEST(Header, StatusTextsVersionNumberAndKinds) {
    const struct {
        swell_status status;
        const char* text;
    } texts[] = {{SWELL_OK, "success"},
                 {SWELL_ERROR_ARGUMENT, "invalid argument"},
                 {SWELL_ERROR_KIND, "wrong kind of table entry"},
                 {SWELL_ERROR_MEMORY, "out of memory"}};
    for (const auto& t : texts) EXPECT_STREQ(swell_status_text(t.status), t.text) << t.status;

    EXPECT_EQ(swell_version_number(), static_cast<std::uint32_t>(SWELL_VERSION_NUMBER));
    EXPECT_EQ(SWELL_VERSION_NUMBER_OF(1, 1, 0), 1001000);
    EXPECT_EQ(std::to_string(SWELL_VERSION_MAJOR) + "." + std::to_string(SWELL_VERSION_MINOR) + "." +
                  std::to_string(SWELL_VERSION_PATCH),
              swell_version());

    const swell_kind none = swell_parameter_kind(SWELL_PARAMETER_COUNT);
    EXPECT_EQ(none, SWELL_KIND_NONE);
    EXPECT_EQ(swell_parameter_kind(swell_parameter_index("Octaves")), SWELL_KIND_INT);

    float h = 1.0f;
    EXPECT_EQ(swell_height(nullptr, 0.0f, 0.0f, &h), SWELL_ERROR_ARGUMENT);
    EXPECT_EQ(h, 1.0f);
    swell_generator* g = swell_create(128, 8, 0.5f, 1.0f, 1.0f, 0);
    EXPECT_EQ(swell_height(g, 0.0f, 0.0f, nullptr), SWELL_ERROR_ARGUMENT);
    // Below four octaves the query sums no map, while the textures move.
    ASSERT_EQ(swell_set_int_by_name(g, "Octaves", 3), SWELL_OK);
    ASSERT_EQ(swell_seek(g, 2.5), SWELL_OK);
    EXPECT_EQ(swell_height(g, 3.0f, 4.0f, &h), SWELL_OK);
    EXPECT_EQ(h, 0.0f);
    const Texels texels = texelsOf(g);
    EXPECT_NE(*std::min_element(texels.begin(), texels.end()), *std::max_element(texels.begin(), texels.end()));
    swell_destroy(g);
}

// The C++ owner: one generator per owner, moved rather than copied, freed
// once (the sanitizer build would report a double free or a leak).
TEST(CppOwner, OwnsMovesAndFreesOnce) {
    swell::Generator empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.seek(1.0), SWELL_ERROR_ARGUMENT);

    swell::Generator a = swell::Generator::create(128, 8, 0.5f, 1.0f, 1.5f, 0, 7u);
    ASSERT_TRUE(a);
    ASSERT_EQ(a.seek(3.5), SWELL_OK);
    EXPECT_EQ(a.time(), 3.5);
    swell::Generator b = std::move(a);
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): the moved-from owner is empty by contract
    ASSERT_TRUE(b);
    EXPECT_EQ(b.time(), 3.5);

    swell_generator* plain = swell_create_seeded(128, 8, 0.5f, 1.0f, 1.5f, 0, 7u);
    swell_seek(plain, 3.5);
    EXPECT_TRUE(waterOf(b.get()) == waterOf(plain));
    float viaOwner = 0.0f, viaC = 0.0f;
    EXPECT_EQ(b.height(3.0f, 4.0f, &viaOwner), SWELL_OK);
    swell_height(plain, 3.0f, 4.0f, &viaC);
    EXPECT_EQ(viaOwner, viaC);
    swell_destroy(plain);

    swell::Generator c = swell::Generator::create(128, 4, 0.5f, 1.0f, 1.0f, 0);
    c = std::move(b);  // c's own generator is freed, b's moves in
    EXPECT_EQ(c.time(), 3.5);
    EXPECT_EQ(c.set("Octaves", 6), SWELL_OK);
    EXPECT_EQ(c.set("Noise scale", 0.5f), SWELL_OK);
    EXPECT_EQ(c.set("Pause animation", true), SWELL_OK);
    EXPECT_EQ(c.set("Octaves", 0.5f), SWELL_ERROR_KIND);
    EXPECT_EQ(c.update(16), SWELL_OK);

    swell_generator* released = c.release();
    EXPECT_FALSE(c);
    swell_destroy(released);
}

// set() gives the entry what the caller meant whatever the literal's type,
// and refuses only a value the entry's kind cannot hold; the typed setters
// take their own kind only.
TEST(CppOwner, SettingConvertsToTheEntrysKind) {
    swell::Generator g = swell::Generator::create(128, 8, 0.5f, 1.0f, 1.0f, 0);
    ASSERT_TRUE(g);
    struct Row {
        const char* what;
        swell_status status;
        swell_status expected;
    };
    const Row rows[] = {
        {"Octaves from 12.0", g.set("Octaves", 12.0), SWELL_OK},
        {"Noise strength from 1", g.set("Noise strength", 1), SWELL_OK},
        {"Octaves from 3L by index", g.set(SWELL_PARAM_OCTAVES, 3L), SWELL_OK},
        {"Octaves from 7u", g.set("Octaves", 7u), SWELL_OK},
        {"Noise scale from 0.5", g.set(SWELL_PARAM_SCALE, 0.5), SWELL_OK},
        {"Pause animation from true", g.set("Pause animation", true), SWELL_OK},
        {"Render Duckie from 0", g.set(SWELL_PARAM_RENDER_DUCK, 0), SWELL_OK},
        {"Octaves from 12.5", g.set("Octaves", 12.5), SWELL_ERROR_KIND},
        {"Octaves from 1e10", g.set("Octaves", 1e10), SWELL_ERROR_KIND},
        {"Octaves from NaN", g.set("Octaves", std::numeric_limits<double>::quiet_NaN()), SWELL_ERROR_KIND},
        {"Pause animation from 2", g.set("Pause animation", 2), SWELL_ERROR_KIND},
        {"Noise strength from true", g.set("Noise strength", true), SWELL_ERROR_KIND},
        {"an unknown name", g.set("Wave height", 1.0), SWELL_ERROR_ARGUMENT},
        {"an index out of range", g.set(SWELL_PARAMETER_COUNT, 1.0), SWELL_ERROR_ARGUMENT},
        {"setFloat on the integer entry", g.setFloat(SWELL_PARAM_OCTAVES, 4.0f), SWELL_ERROR_KIND},
        {"setInt on a float entry", g.setInt(SWELL_PARAM_STRENGTH, 2), SWELL_ERROR_KIND},
        {"setBool on its entry", g.setBool(SWELL_PARAM_RENDER_ISLAND, true), SWELL_OK},
    };
    for (const Row& row : rows) EXPECT_EQ(row.status, row.expected) << row.what;
    int32_t octaves = 0;
    float strength = 0.0f, scale = 0.0f;
    bool paused = false, duck = true, island = false;
    ASSERT_EQ(g.get("Octaves", &octaves), SWELL_OK);
    ASSERT_EQ(g.get(SWELL_PARAM_STRENGTH, &strength), SWELL_OK);
    ASSERT_EQ(g.get("Noise scale", &scale), SWELL_OK);
    ASSERT_EQ(g.get(SWELL_PARAM_PAUSED, &paused), SWELL_OK);
    ASSERT_EQ(g.get("Render Duckie", &duck), SWELL_OK);
    ASSERT_EQ(g.get("Render Island", &island), SWELL_OK);
    EXPECT_EQ(octaves, 7);  // the last taken; 12.5, 1e10 and NaN changed nothing
    EXPECT_EQ(strength, 1.0f);
    EXPECT_EQ(scale, 0.5f);
    EXPECT_TRUE(paused);
    EXPECT_FALSE(duck);
    EXPECT_TRUE(island);
}

// Each entry's description through the C library, as the tools and the page
// read it: the header's constants index the same entries.
TEST(Header, ParameterInfoDescribesEveryEntry) {
    const struct {
        int index;
        const char* name;
        swell_kind kind;
    } named[] = {{SWELL_PARAM_STRENGTH, "Noise strength", SWELL_KIND_FLOAT},
                 {SWELL_PARAM_OCTAVES, "Octaves", SWELL_KIND_INT},
                 {SWELL_PARAM_PAUSED, "Pause animation", SWELL_KIND_BOOL},
                 {SWELL_PARAM_SUN_VERTICAL, "Sun location vertical", SWELL_KIND_FLOAT},
                 {SWELL_PARAM_DIFFUSE_SKY, "Diffuse sky reflection", SWELL_KIND_BOOL}};
    for (const auto& n : named) {
        EXPECT_EQ(swell_parameter_index(n.name), n.index) << n.name;
        EXPECT_EQ(swell_parameter_kind(n.index), n.kind) << n.name;
    }
    int arguments = 0;
    for (int i = 0; i < SWELL_PARAMETER_COUNT; ++i) {
        swell_parameter_info_t info{};
        ASSERT_EQ(swell_parameter_info(i, &info), SWELL_OK);
        EXPECT_STREQ(info.name, swell_parameter_name(i));
        EXPECT_EQ(info.kind, swell_parameter_kind(i));
        EXPECT_LE(info.minimum, info.default_value) << info.name;
        EXPECT_GE(info.maximum, info.default_value) << info.name;
        EXPECT_GT(info.step, 0.0f) << info.name;
        EXPECT_EQ(info.kind == SWELL_KIND_BOOL, info.unit[0] == '\0') << info.name;
        EXPECT_NE(info.meaning[0], '\0') << info.name;
        EXPECT_NE(info.group[0], '\0') << info.name;
        EXPECT_NE(info.read_by[0], '\0') << info.name;
        if (info.argument[0] != '\0') ++arguments;
    }
    EXPECT_EQ(arguments, 4);
    swell_parameter_info_t info{};
    ASSERT_EQ(swell_parameter_info(SWELL_PARAM_SUN_VERTICAL, &info), SWELL_OK);
    EXPECT_STREQ(info.unit, "radians from the zenith");
    EXPECT_STREQ(info.group, "material");
    ASSERT_EQ(swell_parameter_info(SWELL_PARAM_ANIM_MULTI, &info), SWELL_OK);
    EXPECT_STREQ(info.argument, "multiplier");
    // Refused, leaving the record as it was.
    const swell_parameter_info_t before = info;
    EXPECT_EQ(swell_parameter_info(-1, &info), SWELL_ERROR_ARGUMENT);
    EXPECT_EQ(swell_parameter_info(SWELL_PARAMETER_COUNT, &info), SWELL_ERROR_ARGUMENT);
    EXPECT_EQ(std::memcmp(&before, &info, sizeof info), 0);
    EXPECT_EQ(swell_parameter_info(0, nullptr), SWELL_ERROR_ARGUMENT);
}

}  // namespace
