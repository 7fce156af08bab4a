// The frame driver at every kernel level this machine runs (the plain one
// included) against the oracle (support/oracle.h), bit for bit: octave
// frames, packed maps, amplitudes, times and every texel of every level, over
// random frames, wrapping arithmetic, extreme settings and device faults. Each side has its own generator, memory device and copy of the
// shared smoothed time step; both read the same manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "noise/animation_shared.h"
#include "noise/simd_level.h"
#include "support/memory_device.h"
#include "support/generator_fixture.h"
#include "support/manual_clock.h"
#include "support/oracle.h"

namespace swell {

// Failure messages name the level.
void PrintTo(SimdLevel level, std::ostream* out) { *out << simdLevelName(level); }

namespace {

using test::FreshGenerator;
using test::GeneratorSetup;
using test::ManualClock;

// Keeps the chosen level for the test and puts the previous one back.
class LevelScope {
public:
    // Only reads the current level. The tests switch levels themselves, so the scope must be built
    // before the first setSimdLevel call for the restore to mean anything.
    LevelScope() : previous_(simdLevel()) {}
    ~LevelScope() { setSimdLevel(previous_); }
    LevelScope(const LevelScope&) = delete;
    LevelScope& operator=(const LevelScope&) = delete;

private:
    SimdLevel previous_;
};

// One half of a comparison: a memory device and the generator that draws into it. Tests build two
// with the same setup, drive both from one clock and compare them after each frame.
struct Side {
    explicit Side(const GeneratorSetup& setup, const std::function<void(MemoryDevice&)>& configure = {})
        : device(configured(configure)), fresh(setup, device->device()) {}

    // The configure function runs before the generator is given the device, so a refusal or pitch
    // setting already holds at the generator's first device call. An empty function tests false
    // and is skipped, which leaves the device at its defaults.
    static std::unique_ptr<MemoryDevice> configured(const std::function<void(MemoryDevice&)>& configure) {
        auto d = std::make_unique<MemoryDevice>();
        if (configure) configure(*d);
        return d;
    }

    NoiseGenerator& g() { return *fresh; }

    // Runs f on this side's generator (whose water keeps its own smoothed
    // time step).
    template <typename F>
    void run(F&& f) {
        f(g());
    }

    // Declared before the generator because members are built in this order and destroyed in
    // reverse: the generator takes device->device() in its constructor, and the device outlives
    // it.
    std::unique_ptr<MemoryDevice> device;
    FreshGenerator fresh;
};

// Compares object bytes rather than values, so two NaNs with the same bits count as equal while +0
// and -0 differ, the reverse of what == says. An array binds by reference, so sizeof covers all
// its elements. A type with padding bytes would not suit this.
template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first cell where two int32 arrays differ, or -1.
int firstDifference(const std::int32_t* a, const std::int32_t* b, int count) {
    // Callers pass the address of the first cell of a multi-dimensional array and its total cell
    // count, then turn the flat index back into coordinates with / and %.
    for (int i = 0; i < count; ++i)
        if (a[i] != b[i]) return i;
    return -1;
}

::testing::AssertionResult sameTexels(Side& plain, Side& fast) {
    for (int slot = 0; slot < kTextureCount; ++slot) {
        // A device fault can leave a slot without a texture. That is accepted when both sides lack
        // it, and the slot is then skipped before anything dereferences it.
        if ((plain.g().textures[slot] == nullptr) != (fast.g().textures[slot] == nullptr))
            return ::testing::AssertionFailure() << "texture " << slot << " exists on one side only";
        if (plain.g().textures[slot] == nullptr) continue;
        // The texture pointers belong to two different devices and cannot be compared with each
        // other, so each is turned into its own device's id first.
        const int a = plain.device->idOf(plain.g().textures[slot]);
        const int b = fast.device->idOf(fast.g().textures[slot]);
        if (plain.device->levelCount(a) != fast.device->levelCount(b))
            return ::testing::AssertionFailure() << "texture " << slot << ": level counts differ";
        for (int m = 0; m < plain.device->levelCount(a); ++m) {
            // Each level halves the side of the one before and stops at 1: a side of 8 would give
            // 8, 4, 2, 1 and stay at 1 after that.
            const int side = std::max(1, kMapSide >> m);
            for (int r = 0; r < side; ++r)
                for (int k = 0; k < side; ++k) {
                    const auto ta = plain.device->texel(a, static_cast<UINT>(m), r, k);
                    const auto tb = fast.device->texel(b, static_cast<UINT>(m), r, k);
                    if (ta != tb)
                        return ::testing::AssertionFailure() << "texture " << slot << " level " << m << " texel (" << r
                                                             << ", " << k << "): plain " << ta << ", fast " << tb;
                }
        }
    }
    // Equal texels are not enough: the calls logged since the last clear must also agree in
    // number, order, arguments and result. A level locked twice would leave the same texels but
    // fail here.
    const auto& ca = plain.device->calls();
    const auto& cb = fast.device->calls();
    // Must come before the loop, which indexes both logs by the size of the first.
    if (ca.size() != cb.size())
        return ::testing::AssertionFailure() << "device calls: plain " << ca.size() << ", fast " << cb.size();
    for (std::size_t i = 0; i < ca.size(); ++i)
        if (ca[i].kind != cb[i].kind || ca[i].texture != cb[i].texture || ca[i].level != cb[i].level ||
            ca[i].flags != cb[i].flags || ca[i].wholeLevel != cb[i].wholeLevel || ca[i].result != cb[i].result)
            return ::testing::AssertionFailure() << "device call " << i << " differs";
    // Asks the fast device alone, since its kernels are what is under test. Just the first
    // violation is printed.
    const auto violations = fast.device->violations();
    if (!violations.empty()) return ::testing::AssertionFailure() << "fast device: " << violations.front();
    return ::testing::AssertionSuccess();
}

// Everything but the packed maps that the fast side may still owe.
::testing::AssertionResult sameState(Side& plain, Side& fast) {
    // Checks run from causes to effects, counts and times first, then amplitudes, octave frames,
    // packed maps and texels, so the first failure reported lies close to the step that went
    // wrong.
    NoiseGenerator& a = plain.g();
    NoiseGenerator& b = fast.g();
    if (a.octaveCount != b.octaveCount)
        return ::testing::AssertionFailure() << "octaveCount " << a.octaveCount << " vs " << b.octaveCount;
    if (a.lastTickMs != b.lastTickMs) return ::testing::AssertionFailure() << "lastTickMs";
    if (!sameBits(a.elapsedTime, b.elapsedTime))
        return ::testing::AssertionFailure() << "elapsedTime " << a.elapsedTime << " vs " << b.elapsedTime;
    // The smoothed step carries over from frame to frame, so a difference in its last bit would
    // show up as a time difference in later frames.
    if (!sameBits(plain.fresh.step, fast.fresh.step)) return ::testing::AssertionFailure() << "smoothed step";
    if (!sameBits(a.amplitude, b.amplitude)) return ::testing::AssertionFailure() << "amplitudes";
    // Covers all kMaxOctaves frames, not just those below octaveCount, so a kernel that writes
    // past the active octaves is caught. The flat index splits back into its place: kFrameCells +
    // 3 is octave 1, cell 3.
    if (const int d = firstDifference(&a.octaveFrames[0][0][0], &b.octaveFrames[0][0][0], kMaxOctaves * kFrameCells);
        d >= 0)
        return ::testing::AssertionFailure() << "octave " << d / kFrameCells << " cell " << d % kFrameCells << ": "
                                             << (&a.octaveFrames[0][0][0])[d] << " vs "
                                             << (&b.octaveFrames[0][0][0])[d];
    for (int q = 0; q < kPackedMapCount; ++q) {
        // Bit q set means the fast side has put off packing map q, so its cells may be stale while
        // the oracle's are current. With deferredMaps at 0xC, maps 0 and 1 are compared and maps 2
        // and 3 are passed over. Tests that want all four compared call refreshPackedMaps first.
        if ((b.deferredMaps & (1u << q)) != 0) continue;
        if (const int d = firstDifference(&a.packedMaps[q][0][0], &b.packedMaps[q][0][0], kMapCells); d >= 0)
            return ::testing::AssertionFailure() << "map " << q << " cell (" << d / kMapSide << ", " << d % kMapSide
                                                 << "): " << (&a.packedMaps[q][0][0])[d] << " vs "
                                                 << (&b.packedMaps[q][0][0])[d];
    }
    // Each cursor points into its own generator, so the offsets from the first map cell are
    // compared instead of the addresses.
    if (a.mapCursor - &a.packedMaps[0][0][0] != b.mapCursor - &b.packedMaps[0][0][0])
        return ::testing::AssertionFailure() << "mapCursor";
    return sameTexels(plain, fast);
}

// The plain side runs the oracle; the fast side the frame driver at its level.
void plainUpdate(Side& side) {
    side.run([](NoiseGenerator& g) { test::oracle::update(g, readClockMs()); });
}

void fastUpdate(Side& side, SimdLevel level) {
    // The level is global state, so it is set again before each update. A failed ASSERT returns
    // from this helper alone: the failure is recorded, but the calling test carries on.
    ASSERT_TRUE(setSimdLevel(level));
    // The sink pair is a temporary that lives until the end of this full expression, which is just
    // long enough for the update that uses its sinks.
    side.run([](NoiseGenerator& g) { g.update(readClockMs(), Direct3DSinkPair(g.textures).sinks); });
}

void clearCalls(Side& a, Side& b) {
    // Both logs have to be emptied together, because sameTexels compares their lengths. Clearing
    // after each frame also makes the call index in a failure message count from the start of that
    // frame.
    a.device->clearCalls();
    b.device->clearCalls();
}

// Values from 1e-30 to 1e30 of either sign.
float spread(std::mt19937& rng) {
    // The exponent is drawn uniformly, not the value, so tiny and huge magnitudes are equally
    // likely. A uniform draw up to 1e30 would almost never give anything near 1.
    const float magnitude = std::pow(10.0f, std::uniform_real_distribution<float>(-30.0f, 30.0f)(rng));
    return rng() % 2 ? magnitude : -magnitude;
}

// The parameters of one frame, drawn or listed once and then applied to both sides, so neither
// side consumes random numbers of its own.
struct Settings {
    std::int32_t octaves;
    float falloff, speed, multiplier;
    bool paused;
};

// Mixes ordinary values with edge cases: about three in ten octave counts and half of the falloffs
// come from the special cases, the rest from the default ranges.
Settings randomSettings(std::mt19937& rng) {
    Settings s{};
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    switch (pick(10)) {
        case 0: s.octaves = -pick(5); break;                     // 0 and below
        case 1: s.octaves = 33 + pick(8); break;                 // clamped to 32
        case 2: s.octaves = pick(2) ? INT32_MAX : INT32_MIN; break;
        default: s.octaves = 1 + pick(32); break;
    }
    switch (pick(8)) {
        // Just above -1, between -1 + 1e-7 and -1 + 1e-2, so that successive powers nearly cancel
        // and their sum is small without being zero. 1e-7 is still wide enough for a float: the
        // result stays distinct from -1.
        case 0: s.falloff = -1.0f + std::pow(10.0f, std::uniform_real_distribution<float>(-7.0f, -2.0f)(rng)); break;
        case 1: s.falloff = -1.0f; break;  // a zero sum for even counts
        case 2: s.falloff = spread(rng); break;
        case 3: s.falloff = pick(2) ? 0.0f : 1.0f; break;
        default: s.falloff = std::uniform_real_distribution<float>(-1.2f, 1.2f)(rng); break;
    }
    switch (pick(6)) {
        case 0: s.speed = spread(rng); break;
        case 1: s.speed = 0.0f; break;
        default: s.speed = std::uniform_real_distribution<float>(-3.0f, 8.0f)(rng); break;
    }
    switch (pick(6)) {
        case 0: s.multiplier = spread(rng); break;
        case 1: s.multiplier = pick(2) ? 0.0f : -1.5f; break;
        default: s.multiplier = std::uniform_real_distribution<float>(0.5f, 2.2f)(rng); break;
    }
    s.paused = pick(5) == 0;
    return s;
}

// Writes to the generator's parameter table and not to its fields, so the values take effect when
// the next update reads them. Both sides must get the same settings before they are updated.
void apply(const Settings& s, NoiseGenerator& g) {
    ParameterTable& t = *g.parameters;
    t.setInt(PARAM_OCTAVES, s.octaves);
    t.setFloat(PARAM_FALLOFF, s.falloff);
    t.setFloat(PARAM_ANIM_SPEED, s.speed);
    t.setFloat(PARAM_ANIM_MULTI, s.multiplier);
    t.setBool(PARAM_PAUSED, s.paused);
}

// Moves the clock by a frame, a long gap, a wrap or a step back.
void moveClock(ManualClock& clock, std::mt19937& rng) {
    // Drawn before the switch whether or not the case needs all of it, so each call takes exactly
    // two numbers from the generator.
    const auto draw = static_cast<std::uint32_t>(rng());
    switch (rng() % 12) {
        case 0: clock.advance(draw); break;                     // anything, wraps included
        // Unsigned subtraction: a step back of 4000 ms makes the next delta 2^32 - 4000 =
        // 4294963296. A draw that is a multiple of 5000 leaves the clock where it was.
        case 1: clock.set(clock.now() - draw % 5000); break;    // backwards: a delta near 2^32
        // Offsets 0 to 15 land in the last 16 ms before the wrap and 16 to 31 just after it: an
        // offset of 20 gives clock value 4.
        case 2: clock.set(0xFFFFFFF0u + draw % 32); break;      // about to wrap
        default: clock.advance(10 + draw % 30); break;
    }
}

// Times that reach far frames, the edges of the 32-bit range and beyond.
double randomTime(std::mt19937& rng) {
    switch (rng() % 6) {
        case 0: return std::uniform_real_distribution<double>(-600.0, 600.0)(rng);
        // At or just below the largest int32, so that advancing by a frame or scaling for a higher
        // octave can leave the 32-bit range.
        case 1: return 2147483647.0 - std::uniform_real_distribution<double>(0.0, 3.0)(rng);
        // Falls on either side of the smallest int32, so some times fit and others are already
        // outside.
        case 2: return -2147483648.0 + std::uniform_real_distribution<double>(-3.0, 3.0)(rng);
        // Magnitudes up to 2^79. From 2^53 on a double has no fractional part left, and far below
        // that the whole part no longer fits 32 bits.
        case 3: return std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(rng), static_cast<int>(rng() % 80));
        case 4: return 0.0;
        default: return std::uniform_real_distribution<double>(0.0, 50.0)(rng);
    }
}

class FastPath : public ::testing::TestWithParam<SimdLevel> {
protected:
    // GoogleTest builds a new fixture for each test, so the level found before the test comes back
    // even when an ASSERT ends it early.
    LevelScope scope_;
};

// The plain kernels are one level among the others.
std::vector<SimdLevel> kernelLevels() {
    // Kept in a named variable so that begin and end belong to the same container; two separate
    // calls could give iterators into two different ones.
    const auto levels = availableSimdLevels();
    return {levels.begin(), levels.end()};
}

TEST(SimdLevels, PlainComesFirstAndEveryAvailableLevelCanBeChosen) {
    LevelScope scope;
    const auto levels = availableSimdLevels();
    // An ASSERT rather than an EXPECT, because front() on an empty container is undefined. The
    // size check before levels[1] is there for the same reason.
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), SimdLevel::Plain);
#if defined(__x86_64__) || defined(__i386__)
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[1], SimdLevel::Sse2);  // the baseline of both builds
#endif
    // Strictly rising order also rules out duplicates, which would give two parameterized tests
    // the same name.
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i - 1], levels[i]);
    for (SimdLevel level : levels) {
        EXPECT_TRUE(setSimdLevel(level)) << simdLevelName(level);
        EXPECT_EQ(simdLevel(), level);
    }
    // A value outside the enum must be refused without changing anything: the level still in force
    // is the last one the loop chose, levels.back().
    EXPECT_FALSE(setSimdLevel(static_cast<SimdLevel>(99)));
    EXPECT_EQ(simdLevel(), levels.back());
}

TEST_P(FastPath, RandomFramesMatchTheOracle) {
    // The fixed seed makes a failing frame repeat on each run, and adding the level gives each
    // level its own sequence of frames.
    std::mt19937 rng(20240611u + static_cast<unsigned>(GetParam()));
    ManualClock clock(1000);
    Side plain({}), fast({});
    for (int frame = 0; frame < 240; ++frame) {
        const Settings s = randomSettings(rng);
        apply(s, plain.g());
        apply(s, fast.g());
        moveClock(clock, rng);
        if (rng() % 10 == 0) {
            const double t = randomTime(rng);
            // Both sides get the very same double. Setting it on one side only would make every
            // later comparison fail.
            plain.g().elapsedTime = fast.g().elapsedTime = t;
        }
        if (rng() % 25 == 0) plain.fresh.step = fast.fresh.step = spread(rng);
        plainUpdate(plain);
        fastUpdate(fast, GetParam());
        // Maps 0 and 1 are settled by every update; only 2 and 3 may be owed.
        ASSERT_EQ(fast.g().deferredMaps & 3u, 0u) << "frame " << frame;
        // Passes over maps still owed, so a wrong owed map comes to light at the next refresh
        // below and not here.
        ASSERT_TRUE(sameState(plain, fast)) << "frame " << frame << ", octaves " << s.octaves << ", falloff "
                                            << s.falloff << ", speed " << s.speed << ", multiplier " << s.multiplier;
        // Owed maps are left to pile up over several frames, then settled.
        if (rng() % 6 == 0) {
            // Once nothing is owed, the whole map array can be compared in one memcmp. Refreshing
            // in only about one frame in six lets maps stay owed across changes of octave count in
            // between.
            fast.g().refreshPackedMaps();
            ASSERT_EQ(fast.g().deferredMaps, 0u);
            ASSERT_EQ(std::memcmp(plain.g().packedMaps, fast.g().packedMaps, sizeof plain.g().packedMaps), 0)
                << "frame " << frame;
        }
        clearCalls(plain, fast);
    }
}

TEST_P(FastPath, AnimateAndUploadCalledApartMatchTheOracle) {
    std::mt19937 rng(77u + static_cast<unsigned>(GetParam()));
    ManualClock clock(5);
    Side plain({}), fast({});
    for (int frame = 0; frame < 80; ++frame) {
        const Settings s = randomSettings(rng);
        apply(s, plain.g());
        apply(s, fast.g());
        moveClock(clock, rng);
        plainUpdate(plain);
        // Set directly because this test does not go through fastUpdate, which would otherwise
        // choose the level.
        ASSERT_TRUE(setSimdLevel(GetParam()));
        // Called alone, animateOctaves cannot leave maps owed as update may, so all four must be
        // current before the upload and can be compared whole below.
        fast.run([](NoiseGenerator& g) { g.animateOctaves(readClockMs()); });
        EXPECT_EQ(fast.g().deferredMaps, 0u);  // packed at once, none owed
        fast.run([](NoiseGenerator& g) { g.uploadTextures(Direct3DSinkPair(g.textures).sinks); });
        ASSERT_TRUE(sameState(plain, fast)) << "frame " << frame;
        ASSERT_EQ(std::memcmp(plain.g().packedMaps, fast.g().packedMaps, sizeof plain.g().packedMaps), 0);
        clearCalls(plain, fast);
    }
}

TEST_P(FastPath, FullRangeValuesWrapAlike) {
    // Base frames, octave frames and maps of any 32-bit value: every product,
    // sum and reduction wraps.
    std::mt19937 rng(991u + static_cast<unsigned>(GetParam()));
    ManualClock clock(0);
    // Sixteen octaves are enough to bring all four packed maps into use.
    Side plain({.octaves = 16}), fast({.octaves = 16});
    // Gives each cell the same random 32-bit value on both sides. The count is in cells, hence the
    // division of sizeof by 4 at the calls.
    const auto fill = [&](std::int32_t* a, std::int32_t* b, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) a[i] = b[i] = static_cast<std::int32_t>(rng());
    };
    fill(&plain.g().baseFrames[0][0][0], &fast.g().baseFrames[0][0][0], sizeof plain.g().baseFrames / 4);
    for (int frame = 0; frame < 12; ++frame) {
        Settings s = randomSettings(rng);
        // Over the 12 frames the count runs from 1 to 12, so it meets multiples of four as well as
        // the counts between them, where a group of four is only partly filled.
        s.octaves = 1 + frame % 16;
        apply(s, plain.g());
        apply(s, fast.g());
        clock.advance(16);
        plainUpdate(plain);
        fastUpdate(fast, GetParam());
        // Leaves no map owed, so sameState compares all four.
        fast.g().refreshPackedMaps();
        ASSERT_TRUE(sameState(plain, fast)) << "frame " << frame;
        clearCalls(plain, fast);
    }

    // Octave frames of any value, packed into all four maps.
    for (int trial = 0; trial < 4; ++trial) {
        fill(&plain.g().octaveFrames[0][0][0], &fast.g().octaveFrames[0][0][0], sizeof plain.g().octaveFrames / 4);
        for (int q = 0; q < kPackedMapCount; ++q) test::oracle::packMap(plain.g(), q);
        // Marks all four maps as owed by hand. The octave frames were overwritten behind the
        // generator's back, so without these bits the refresh would not know that there is
        // anything to repack.
        fast.g().deferredMaps = 0xFu;
        ASSERT_TRUE(setSimdLevel(GetParam()));
        fast.g().refreshPackedMaps();
        ASSERT_TRUE(sameState(plain, fast)) << "trial " << trial;
    }

    // Maps of any value, written to the textures.
    for (int trial = 0; trial < 4; ++trial) {
        // The refresh above has settled every map, so none of these random values is replaced by a
        // late repacking. The textures must then follow from the maps alone.
        fill(&plain.g().packedMaps[0][0][0], &fast.g().packedMaps[0][0][0], sizeof plain.g().packedMaps / 4);
        test::oracle::uploadTextures(plain.g());
        ASSERT_TRUE(setSimdLevel(GetParam()));
        fast.fresh.upload();
        ASSERT_TRUE(sameTexels(plain, fast)) << "trial " << trial;
        clearCalls(plain, fast);
    }
}

// A named case: the settings to apply and the elapsed time to start from. The name appears in
// failure messages.
struct Extreme {
    const char* what;
    Settings settings;
    double time;
};

TEST_P(FastPath, ExtremeSettingsMatchTheOracle) {
    // Results that turn into NaN or infinity are still compared by their bits, so both sides must
    // arrive at the same NaN and not just at some NaN.
    const float inf = INFINITY, nan = NAN;
    const Extreme cases[] = {
        {"32 octaves near -1", {32, -0.999f, 1.0f, 1.0f, false}, 0.0},
        {"zero amplitude sum", {8, -1.0f, 1.0f, 1.0f, false}, 3.5},
        {"odd count at -1", {9, -1.0f, 1.0f, 1.0f, false}, 3.5},
        {"huge falloff", {32, 1e30f, 1.0f, 1.0f, false}, 1.0},
        {"tiny falloff", {32, 1e-30f, 1.0f, 1.0f, false}, 1.0},
        {"infinite falloff", {12, inf, 1.0f, 1.0f, false}, 1.0},
        {"NaN falloff", {12, nan, 1.0f, 1.0f, false}, 1.0},
        {"huge speed", {16, 0.5f, 1e30f, 1.0f, false}, 0.0},
        {"infinite speed", {16, 0.5f, inf, 1.0f, false}, 0.0},
        {"NaN speed", {16, 0.5f, nan, 1.0f, false}, 0.0},
        {"huge multiplier", {32, 0.5f, 1.0f, 1e30f, false}, 2.0},
        {"negative multiplier", {32, 0.5f, 1.0f, -3.0f, false}, 2.0},
        {"time at the 32-bit edge", {32, 0.9f, 1.0f, 2.0f, false}, 2147483647.75},
        {"time beyond 2^53", {32, 0.9f, 1.0f, 1.7f, true}, 1e17},
        {"negative time", {32, 0.7f, -1.0f, 1.3f, false}, -1.25},
        {"infinite time", {8, 0.5f, 1.0f, 1.0f, true}, inf},
        {"one octave", {1, 0.5f, 1.0f, 1.0f, false}, 0.5},
        {"no octaves", {0, 0.5f, 1.0f, 1.0f, false}, 0.5},
        {"negative count", {-7, 0.5f, 1.0f, 1.0f, false}, 0.5},
        {"largest count", {INT32_MAX, 0.5f, 1.0f, 1.0f, false}, 0.5},
        {"smallest count", {INT32_MIN, 0.5f, 1.0f, 1.0f, false}, 0.5},
    };
    for (const Extreme& c : cases) {
        // The start is 2^32 - 5, so the first advance of 5 ms brings the clock to exactly 0. The
        // next two, 1005 and 2005 ms, take it to 1005 and 3010.
        ManualClock clock(4294967291u);  // the first updates wrap the clock
        Side plain({}), fast({});
        // A first update at 32 octaves leaves frames and maps for counts that
        // are not a multiple of four, or stay below them, to reuse.
        plainUpdate(plain);
        fastUpdate(fast, GetParam());
        apply(c.settings, plain.g());
        apply(c.settings, fast.g());
        // Set after the warm-up update, which would otherwise have moved the time on from the
        // value the case asks for.
        plain.g().elapsedTime = fast.g().elapsedTime = c.time;
        for (int frame = 0; frame < 3; ++frame) {
            clock.advance(5 + 1000 * static_cast<std::uint32_t>(frame));
            plainUpdate(plain);
            fastUpdate(fast, GetParam());
            ASSERT_TRUE(sameState(plain, fast)) << c.what << ", frame " << frame;
            clearCalls(plain, fast);
        }
        // Must stay ahead of the memcmp below: no refreshPackedMaps is called here, so it is this
        // query on the fast side that settles maps still owed.
        EXPECT_EQ(plain.g().heightAtFixed(12345, -6789), fast.g().heightAtFixed(12345, -6789)) << c.what;
        ASSERT_EQ(std::memcmp(plain.g().packedMaps, fast.g().packedMaps, sizeof plain.g().packedMaps), 0) << c.what;
    }
}

// A named change to the device, applied through Side::configured to each side's own device so that
// both meet the same fault.
struct Fault {
    const char* what;
    std::function<void(MemoryDevice&)> configure;
};

TEST_P(FastPath, DeviceFaultsGiveTheSameCallsAndTexels) {
    const Fault faults[] = {
        {"padded pitch", [](MemoryDevice& d) { d.pitchPadding = 6; }},
        {"odd pitch", [](MemoryDevice& d) { d.pitchPadding = 3; }},
        {"pitch below a row", [](MemoryDevice& d) { d.pitchPadding = -2; }},
        {"one level reported", [](MemoryDevice& d) { d.reportedLevels = 1; }},
        {"no level reported", [](MemoryDevice& d) { d.reportedLevels = 0; }},
        {"three levels reported", [](MemoryDevice& d) { d.reportedLevels = 3; }},
        {"more levels reported than exist", [](MemoryDevice& d) { d.reportedLevels = 12; }},
        {"level 0 refused", [](MemoryDevice& d) { d.refuseLock = [](int, UINT level) { return level == 0; }; }},
        {"level 1 of texture 1 refused",
         [](MemoryDevice& d) { d.refuseLock = [](int t, UINT level) { return t == 1 && level == 1; }; }},
        {"level 4 refused", [](MemoryDevice& d) { d.refuseLock = [](int, UINT level) { return level == 4; }; }},
        {"texture 0 not created", [](MemoryDevice& d) { d.refuseCreate = [](int n) { return n == 0; }; }},
        {"no texture created", [](MemoryDevice& d) { d.refuseCreate = [](int) { return true; }; }},
    };
    for (const Fault& f : faults) {
        ManualClock clock(100);
        Side plain({.octaves = 6}, f.configure), fast({.octaves = 6}, f.configure);
        for (int frame = 0; frame < 3; ++frame) {
            clock.advance(16);
            plainUpdate(plain);
            fastUpdate(fast, GetParam());
            // The call logs matter most here: after a refused lock or a short level count, the
            // fast side must go on, skip or stop at the same call as the oracle.
            ASSERT_TRUE(sameState(plain, fast)) << f.what << ", frame " << frame;
            clearCalls(plain, fast);
        }
    }
}

TEST_P(FastPath, OwedMapsAreSettledBeforeTheHeightQueryReadsThem) {
    ManualClock clock(0);
    Side plain({.octaves = 16}), fast({.octaves = 16});
    clock.advance(16);
    plainUpdate(plain);
    fastUpdate(fast, GetParam());
    // 0xC is bits 2 and 3. The update packed maps 0 and 1 at once and left the other two for
    // whoever reads them first.
    EXPECT_EQ(fast.g().deferredMaps, 0xCu);  // maps 2 and 3 reach no texture

    // Four octaves next: map 2 keeps what the 16-octave update owed it.
    fast.g().parameters->setInt(PARAM_OCTAVES, 4);
    plain.g().parameters->setInt(PARAM_OCTAVES, 4);
    clock.advance(16);
    plainUpdate(plain);
    fastUpdate(fast, GetParam());
    EXPECT_EQ(fast.g().deferredMaps, 0xCu);
    ASSERT_TRUE(sameState(plain, fast));

    // The height query of 16 octaves reads all four maps.
    fast.g().octaveCount = plain.g().octaveCount = 16;
    // The first query finds maps 2 and 3 owed and has to settle them before it reads; the later
    // ones find nothing owed and must leave it so. The negative coordinate checks wrapping below
    // zero.
    for (auto [u, v] : {std::pair{0, 0}, {4097, 123456}, {-99999, 7}}) {
        EXPECT_EQ(plain.g().heightAtFixed(u, v), fast.g().heightAtFixed(u, v)) << u << ", " << v;
        EXPECT_EQ(fast.g().deferredMaps, 0u);
    }
    EXPECT_EQ(std::memcmp(plain.g().packedMaps, fast.g().packedMaps, sizeof plain.g().packedMaps), 0);
}

TEST_P(FastPath, DeviceAsTheBenchmarksSetItGivesTheSameTexels) {
    // The benchmarks time a device that records nothing and checks no writes.
    ManualClock clock(0);
    // Handed to the fast side only; the oracle's device keeps its default settings.
    const auto timing = [](MemoryDevice& d) {
        d.recordCalls = false;
        d.checkWrites = false;
    };
    Side plain({}), fast({}, timing);
    for (int frame = 0; frame < 3; ++frame) {
        clock.advance(16);
        plainUpdate(plain);
        fastUpdate(fast, GetParam());
        // The fast device logs nothing, so the oracle's log has to be emptied before the
        // comparison, or the two lengths would differ in sameTexels.
        plain.device->clearCalls();
        ASSERT_TRUE(sameTexels(plain, fast)) << "frame " << frame;
    }
    // With the checks back on, the levels written unchecked raise no alarm.
    fast.device->checkWrites = true;
    // Both logs are empty at this point, so the full comparison below sees just the calls of the
    // next frame.
    fast.device->recordCalls = true;
    clock.advance(16);
    plainUpdate(plain);
    fastUpdate(fast, GetParam());
    EXPECT_TRUE(sameState(plain, fast));
    EXPECT_TRUE(fast.device->violations().empty());
}

// GoogleTest accepts only letters, digits and underscores in a test name, so other characters of
// the level's name are dropped. Two levels that differ in nothing else would end up with the same
// name.
std::string levelName(const ::testing::TestParamInfo<SimdLevel>& param) {
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char* c = simdLevelName(param.param); *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// The list comes from the machine the tests run on, so the number of tests varies with the
// processor.
INSTANTIATE_TEST_SUITE_P(EveryLevel, FastPath, ::testing::ValuesIn(kernelLevels()), levelName);
// Without this, GoogleTest adds a failing test of its own when a parameterized suite ends up with
// no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FastPath);

}  // namespace
}  // namespace swell
