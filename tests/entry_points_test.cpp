// The exported C entry points, driven as the engine and a game script drive
// them: a fake engine block with a name resolver, draw_begin handing out a
// memory device, and bitmap records as plain bytes. First the documented
// calling order, then calls outside it, each of which must leave the device
// without any misuse.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/memory_device.h"
#include "support/noiseinit_args.h"
#include "params/parameter_description.h"
#include "plugin/module_state.h"
#include "support/plugin_seams.h"
#include "support/manual_clock.h"
#include "swell.h"

namespace swell {
namespace {

using test::ManualClock;
using Kind = MemoryDevice::CallKind;

// ---------------------------------------------------------------------------
// The fake engine

std::vector<std::string> g_askedNames;
// What fakeDrawBegin hands out. SetUp points it at the fixture's device; a test that stores null
// or another device here simulates a lost or replaced one, which the module notices at its next
// NoiseDeviceinit, not before.
void* g_deviceFromDrawBegin = nullptr;
// Tells finding draw_begin from calling it: binding must leave this at 0, and the first
// NoiseDeviceinit takes it to 1.
int g_drawBeginCalls = 0;
// When false, fakeResolve answers null for draw_begin too. Set it before bind(), because the
// lookup happens during binding.
bool g_resolverKnowsDrawBegin = true;

void* SWELL_CALL fakeDrawBegin(void) {
    ++g_drawBeginCalls;
    return g_deviceFromDrawBegin;
}

// The name is logged before the answer is chosen, so g_askedNames also holds names that were
// refused.
void* SWELL_CALL fakeResolve(const char* name) {
    g_askedNames.emplace_back(name);
    if (g_resolverKnowsDrawBegin && std::strcmp(name, "draw_begin") == 0)
        return reinterpret_cast<void*>(&fakeDrawBegin);
    return nullptr;
}

// An engine bitmap record: bytes with a texture pointer at byte 36.
struct Bitmap {
    // Not zero, so that a null texture pointer written into the record differs from a record that
    // was left alone: texture() == nullptr shows that a null really was stored.
    static constexpr unsigned char kFill = 0x5A;
    std::array<unsigned char, 64> bytes;

    Bitmap() { bytes.fill(kFill); }
    void* record() { return bytes.data(); }
    IDirect3DTexture9* texture() const {
        IDirect3DTexture9* t;
        // Copied bytewise because offset 36 is not a multiple of 8, so with 8-byte pointers the
        // word may be misaligned for a direct read.
        std::memcpy(&t, bytes.data() + SWELL_BITMAP_TEXTURE_OFFSET, sizeof t);
        return t;
    }
    void setTexture(IDirect3DTexture9* t) { std::memcpy(bytes.data() + SWELL_BITMAP_TEXTURE_OFFSET, &t, sizeof t); }
    // Every byte outside the texture word still holds the fill.
    bool restUntouched() const {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Half-open range as wide as the build's pointer: bytes 36 to 39 with 4-byte pointers,
            // 36 to 43 with 8-byte ones.
            const bool word = i >= SWELL_BITMAP_TEXTURE_OFFSET && i < SWELL_BITMAP_TEXTURE_OFFSET + sizeof(void*);
            if (!word && bytes[i] != kFill) return false;
        }
        return true;
    }
    // Stricter than restUntouched: the texture word must hold the fill as well, so even a null
    // hand-over makes this false.
    bool untouched() const {
        for (unsigned char b : bytes)
            if (b != kFill) return false;
        return true;
    }
};

using InitArgs = WaterArgs;

std::string describe(const std::vector<std::string>& violations) {
    std::string all;
    for (const std::string& v : violations) all += v + "\n";
    return all;
}

// Level 0 of the texture in `slot` holds the generator's packed map of that slot.
::testing::AssertionResult filledFromMap(const MemoryDevice& device, int slot) {
    // g_generator is dereferenced without a check, so callers first make sure that it exists. The
    // id is looked up in the device passed in; a texture belonging to another device fails here
    // before its texels are compared.
    const int id = device.idOf(g_generator->textures[slot]);
    if (id < 0) return ::testing::AssertionFailure() << "texture " << slot << " is not the device's";
    for (int r = 0; r < kMapSide; ++r)
        for (int k = 0; k < kMapSide; ++k) {
            // The signed map value is shifted by half the 16-bit range: -32768 becomes 0, 0
            // becomes 0x8000 and 32767 becomes 0xFFFF. Converting to unsigned first makes the
            // addition wrap in a defined way for negative values, and the outer cast keeps the low
            // 16 bits.
            const auto want =
                static_cast<std::uint16_t>(static_cast<std::uint32_t>(g_generator->packedMaps[slot][r][k]) + 0x8000u);
            if (device.texel(id, 0, r, k) != want)
                return ::testing::AssertionFailure() << "texture " << slot << " texel (" << r << ", " << k << ")";
        }
    return ::testing::AssertionSuccess();
}

// Counts what was logged since the device was created or since its last clearCalls, so a test that
// wants the calls of one step clears the log just before it. Refused requests count too, as the
// refusal tests rely on.
int countCalls(const MemoryDevice& device, Kind kind) {
    int n = 0;
    for (const auto& c : device.calls()) n += c.kind == kind ? 1 : 0;
    return n;
}

// A struct, so that the free helper functions and the table's lambdas below can reach the device,
// the clock and the start helpers through an EntryPoints reference.
struct EntryPoints : ::testing::Test {
    void SetUp() override {
        // The module keeps its state in globals, so whatever an earlier test left is dropped
        // before the fakes are set up for this one.
        swell::test::resetModuleState();
        g_askedNames.clear();
        g_drawBeginCalls = 0;
        g_resolverKnowsDrawBegin = true;
        g_deviceFromDrawBegin = device.device();
        setResolverWord(&fakeResolve);
    }

    void TearDown() override {
        // Runs before the violations are read, so that the releases it causes are checked as well.
        swell::test::resetModuleState();
        const std::vector<std::string> found = device.violations();
        EXPECT_TRUE(found.empty()) << describe(found);
        // The device is a member and goes away with the fixture; the global must not keep pointing
        // at it.
        g_deviceFromDrawBegin = nullptr;
    }

    // Stores the bits of the function pointer in the byte block at the offset where the module
    // looks for its resolver. It has to come before bind(), since binding already asks the
    // resolver for draw_begin.
    void setResolverWord(SwellResolver resolver) {
        std::memcpy(block.data() + SWELL_RESOLVER_OFFSET, &resolver, sizeof resolver);
    }

    // A failed ASSERT returns from this helper alone, not from the test that called it, so the
    // calling test carries on with its next statement.
    void bind() { ASSERT_EQ(A6_DLLAPI(block.data()), 630); }
    // Does not check that a generator came out of it: the out-of-memory cases call it expecting
    // none. Tests that go on to use g_generator assert it themselves.
    void init(const InitArgs& a = {}, std::int32_t ignored = 0) { test::callNoiseinit(Noiseinit, a, ignored); }
    // The script's start: binding, device, initialisation.
    void start(const InitArgs& a = {}, std::int32_t ignored = 0) {
        bind();
        NoiseDeviceinit();
        init(a, ignored);
    }
    // One frame a second after the last.
    void frame() {
        // The clock moves before the update, which lets the tests expect elapsedTime to grow with
        // a frame. The update itself reads the time from this clock.
        clock.advance(1000);
        NoiseUpdate();
    }

    ManualClock clock{1000};
    MemoryDevice device;  // outlives TearDown, which releases live textures
    // Filled with a nonzero byte and longer than the resolver's offset by 64 bytes, so the
    // resolver word fits whole whether pointers take 4 or 8 bytes.
    std::vector<unsigned char> block = std::vector<unsigned char>(SWELL_RESOLVER_OFFSET + 64, 0x77);
};

// ---------------------------------------------------------------------------
// The documented order

TEST_F(EntryPoints, BindingKeepsTheBlockAndAsksOnlyForDrawBegin) {
    EXPECT_EQ(A6_DLLAPI(block.data()), 630);
    EXPECT_EQ(g_engineVars, block.data());
    EXPECT_EQ(g_askedNames, std::vector<std::string>{"draw_begin"});
    // Binding looks draw_begin up but does not call it; the call waits for NoiseDeviceinit.
    EXPECT_EQ(g_drawBeginCalls, 0);
    EXPECT_TRUE(device.calls().empty());
}

TEST_F(EntryPoints, DeviceinitTakesTheDeviceFromDrawBegin) {
    bind();
    NoiseDeviceinit();
    EXPECT_EQ(g_drawBeginCalls, 1);
    EXPECT_EQ(g_device, device.device());
    EXPECT_EQ(g_generator, nullptr);
    // Fetching the device creates no textures. That is left to Noiseinit, which builds the
    // generator owning the two slots.
    EXPECT_TRUE(device.calls().empty());
}

// The arguments and the second one, which nothing reads.
struct NoiseinitCall {
    InitArgs args;
    std::int32_t ignored = 0;
};

class NoiseinitArguments : public EntryPoints, public ::testing::WithParamInterface<NoiseinitCall> {};

TEST_P(NoiseinitArguments, AreStoredUnchangedAndTheGridIsSquare) {
    const InitArgs a = GetParam().args;
    start(a, GetParam().ignored);
    ASSERT_NE(g_generator, nullptr);
    ASSERT_NE(g_parameters, nullptr);
    const ParameterTable& t = *g_parameters;
    EXPECT_EQ(t.entries[PARAM_OCTAVES].value.i, a.octaves);
    // Floats are compared by their bits because the rows below include a NaN, which equals
    // nothing, not even itself, and -0.0f, which would compare equal to 0.0f although its sign bit
    // differs.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(t.entries[PARAM_FALLOFF].value.f), std::bit_cast<std::uint32_t>(a.falloff));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(t.entries[PARAM_ANIM_SPEED].value.f), std::bit_cast<std::uint32_t>(a.speed));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(t.entries[PARAM_ANIM_MULTI].value.f),
              std::bit_cast<std::uint32_t>(a.multiplier));
    // The other twenty entries hold their defaults.
    ParameterTable defaults;
    // Builds the expected table in a scratch object from the same arguments. Comparing the entries
    // as bytes also lets the row with the NaN falloff match.
    assignDefaults(defaults, a);
    EXPECT_EQ(std::memcmp(t.entries, defaults.entries, sizeof t.entries), 0);
    EXPECT_EQ(t.selected, PARAM_STRENGTH);

    EXPECT_EQ(g_generator->grid.width, a.size);
    EXPECT_EQ(g_generator->grid.height, a.size);
    // The generator refers to the module's table itself, not to a copy. This is why a second
    // Noiseinit, which rewrites the table, can change the octave count of a generator that stays
    // as it was built.
    EXPECT_EQ(g_generator->parameters, g_parameters);
    EXPECT_EQ(g_generator->device, device.device());
    EXPECT_EQ(g_texturesReady, 1);
    EXPECT_EQ(countCalls(device, Kind::CreateTexture), 2);
    EXPECT_EQ(device.liveCount(), 2);
}

// The later rows are odd on purpose: -3 octaves, a NaN falloff, an infinite speed, a grid of size
// 1. Each value has to arrive in the table as it was given, so clamping on the way in would fail
// the test.
INSTANTIATE_TEST_SUITE_P(
    Table, NoiseinitArguments,
    ::testing::Values(NoiseinitCall{},
                      NoiseinitCall{{.size = 64, .octaves = 4, .falloff = 0.25f, .speed = 3.5f, .multiplier = 1.5f}},
                      NoiseinitCall{{.size = 200, .octaves = 40, .falloff = -2.5f, .speed = 1e30f, .multiplier = -0.0f},
                                    7},
                      NoiseinitCall{{.size = 1,
                                     .octaves = -3,
                                     .falloff = std::numeric_limits<float>::quiet_NaN(),
                                     .speed = std::numeric_limits<float>::infinity(),
                                     .multiplier = 0.0f},
                                    -1}));

TEST_F(EntryPoints, TheIgnoredArgumentHasNoEffect) {
    // The whole start and two frames, from a fresh module each time: the
    // table, the grid, the maps and the texels come out alike.
    struct Outcome {
        std::vector<unsigned char> table;
        std::int32_t width = 0, height = 0;
        std::vector<std::int32_t> maps;
        std::vector<std::uint16_t> texels;
    };
    auto run = [&](std::int32_t ignored) {
        swell::test::resetModuleState();
        // A device of its own for each run, so that no texture or log entry carries over from the
        // run before. It dies when the lambda returns, which is why the module is reset further
        // down while it still exists.
        MemoryDevice local;
        g_deviceFromDrawBegin = local.device();
        // Puts every run on the same ticks: it starts at 1000 and its two frames fall at 2000 and
        // 3000. Without this the clock would run on from the previous run and the maps could
        // differ for that reason alone.
        clock.set(1000);
        start({}, ignored);
        frame();
        frame();
        Outcome o;
        const auto* table = reinterpret_cast<const unsigned char*>(g_parameters->entries);
        o.table.assign(table, table + sizeof g_parameters->entries);
        o.width = g_generator->grid.width;
        o.height = g_generator->grid.height;
        // Reads both maps as one run of 2 * kMapCells values, relying on the nested arrays lying
        // in memory without gaps.
        const std::int32_t* maps = &g_generator->packedMaps[0][0][0];
        o.maps.assign(maps, maps + 2 * kMapCells);
        for (int slot = 0; slot < 2; ++slot) {
            const int id = local.idOf(g_generator->textures[slot]);
            for (int r = 0; r < kMapSide; ++r)
                for (int k = 0; k < kMapSide; ++k) o.texels.push_back(local.texel(id, 0, r, k));
        }
        // Releases the textures while `local` is alive; the violations are read afterwards so that
        // these releases are covered too.
        swell::test::resetModuleState();
        EXPECT_TRUE(local.violations().empty()) << describe(local.violations());
        return o;
    };
    const Outcome reference = run(0);
    for (std::int32_t ignored : {1, -1, 12345, INT32_MIN, INT32_MAX, 0x7FC00000}) {
        SCOPED_TRACE(ignored);
        const Outcome o = run(ignored);
        EXPECT_EQ(o.table, reference.table);
        EXPECT_EQ(o.width, reference.width);
        EXPECT_EQ(o.height, reference.height);
        EXPECT_EQ(o.maps, reference.maps);
        EXPECT_EQ(o.texels, reference.texels);
    }
    // The last run left this pointing at a `local` that no longer exists, so the fixture's own
    // device is put back.
    g_deviceFromDrawBegin = device.device();
}

TEST_F(EntryPoints, FirstUpdateFillsWithoutRecreate) {
    start();
    // Drops the two creations made by start(), so the counts below belong to the frame alone.
    device.clearCalls();
    frame();
    EXPECT_EQ(countCalls(device, Kind::CreateTexture), 0);
    // Filling both textures takes 16 locks together, and the next check wants as many unlocks, so
    // that no level stays locked after a frame.
    EXPECT_EQ(countCalls(device, Kind::LockRect), 16);
    EXPECT_EQ(countCalls(device, Kind::UnlockRect), 16);
    EXPECT_GT(g_generator->elapsedTime, 0.0);
    EXPECT_EQ(g_generator->lastTickMs, clock.now());
    EXPECT_TRUE(filledFromMap(device, 0));
    EXPECT_TRUE(filledFromMap(device, 1));
}

TEST_F(EntryPoints, HandOverWritesTheTexturePointersAndNothingElse) {
    start();
    device.clearCalls();
    Bitmap over, under;
    BmapToNoise(over.record());
    BmapToNoiseUnder(under.record());
    EXPECT_EQ(over.texture(), g_generator->textures[0]);
    EXPECT_EQ(under.texture(), g_generator->textures[1]);
    // The device numbers its textures in the order of creation, so this also fixes that slot 0,
    // the one BmapToNoise hands out, is created first and slot 1 second.
    EXPECT_EQ(over.texture(), device.interfaceOf(0));
    EXPECT_EQ(under.texture(), device.interfaceOf(1));
    EXPECT_TRUE(over.restUntouched());
    EXPECT_TRUE(under.restUntouched());
    EXPECT_TRUE(device.calls().empty());  // no reference added, nothing filled
}

TEST_F(EntryPoints, DeviceResetCycle) {
    start();
    Bitmap over, under;
    BmapToNoise(over.record());
    BmapToNoiseUnder(under.record());
    frame();

    // reset_noise: flag 0, both released, updates touch nothing.
    device.clearCalls();
    reset_noise();
    EXPECT_EQ(g_texturesReady, 0);
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_EQ(device.calls()[0].kind, Kind::Release);
    EXPECT_EQ(device.calls()[0].texture, 0);
    EXPECT_EQ(device.calls()[1].kind, Kind::Release);
    EXPECT_EQ(device.calls()[1].texture, 1);
    EXPECT_EQ(device.liveCount(), 0);

    // The state that an update would move is saved here. The two frames below advance the clock by
    // 2000 ms, yet the elapsed time, the last tick, the smoothed step and both maps must stay as
    // they are while the flag is 0.
    const double elapsed = g_generator->elapsedTime;
    const std::uint32_t lastTick = g_generator->lastTickMs;
    const double smoothed = g_smoothedStep;
    std::vector<std::int32_t> maps(&g_generator->packedMaps[0][0][0], &g_generator->packedMaps[0][0][0] + kMapCells * 2);
    device.clearCalls();
    frame();
    frame();
    EXPECT_TRUE(device.calls().empty());
    EXPECT_EQ(g_generator->elapsedTime, elapsed);
    EXPECT_EQ(g_generator->lastTickMs, lastTick);
    EXPECT_EQ(g_smoothedStep, smoothed);
    EXPECT_EQ(std::memcmp(maps.data(), g_generator->packedMaps, maps.size() * sizeof maps[0]), 0);

    // recreate_noise: a new pair on the same device, flag 1.
    recreate_noise();
    EXPECT_EQ(g_texturesReady, 1);
    EXPECT_EQ(countCalls(device, Kind::CreateTexture), 2);
    // textureCount includes textures already released, so the first pair and the new one give 4,
    // while liveCount sees the 2 that still exist. The new pair therefore has the numbers 2 and 3.
    EXPECT_EQ(device.textureCount(), 4);
    EXPECT_EQ(g_generator->textures[0], device.interfaceOf(2));
    EXPECT_EQ(g_generator->textures[1], device.interfaceOf(3));
    EXPECT_EQ(device.liveCount(), 2);

    // The bitmaps keep the old pointers until they are handed the new ones.
    EXPECT_EQ(over.texture(), device.interfaceOf(0));
    EXPECT_EQ(under.texture(), device.interfaceOf(1));
    frame();
    EXPECT_GT(g_generator->elapsedTime, elapsed);
    EXPECT_TRUE(filledFromMap(device, 0));
    EXPECT_TRUE(filledFromMap(device, 1));
    // The old pointer is compared but not followed, since its texture has already been released.
    // An update does not refresh the bitmap; that takes another hand-over.
    EXPECT_EQ(over.texture(), device.interfaceOf(0));
    BmapToNoise(over.record());
    BmapToNoiseUnder(under.record());
    EXPECT_EQ(over.texture(), device.interfaceOf(2));
    EXPECT_EQ(under.texture(), device.interfaceOf(3));
}

// ---------------------------------------------------------------------------
// Calls outside the documented order

// Nothing was initialised and nothing is: the calls that need Noiseinit do
// nothing, and no bitmap is written.
void expectEntryPointsInert(EntryPoints& t) {
    Bitmap bitmap;
    // Compared by difference at the end, so the check does not depend on what the device's log
    // already holds.
    const std::size_t callsBefore = t.device.calls().size();
    NoiseUpdate();
    BmapToNoise(bitmap.record());
    BmapToNoiseUnder(bitmap.record());
    reset_noise();
    recreate_noise();
    NoiseUpdate();
    EXPECT_TRUE(bitmap.untouched());
    // Without a generator reset_noise must leave the flag at its initial 1. Were it cleared here,
    // the flag would already be wrong when a correct start follows.
    EXPECT_EQ(g_texturesReady, 1);
    EXPECT_EQ(g_generator, nullptr);
    EXPECT_EQ(t.device.calls().size(), callsBefore);
}

// A later, correct start works as if nothing had happened.
void expectNormalStart(EntryPoints& t) {
    // Calls Noiseinit alone, so the caller must already have bound the module and fetched the
    // device.
    t.init();
    ASSERT_NE(g_generator, nullptr);
    EXPECT_EQ(t.device.liveCount(), 2);
    t.frame();
    EXPECT_TRUE(filledFromMap(t.device, 0));
    EXPECT_TRUE(filledFromMap(t.device, 1));
}

// Without a device the generator animates and nothing is created or filled;
// bitmaps are given null.
void expectRunsWithoutDevice(EntryPoints& t) {
    // Precondition: the caller has tried to bind and to fetch a device, and got none.
    EXPECT_EQ(g_device, nullptr);
    t.init();
    ASSERT_NE(g_generator, nullptr);
    EXPECT_EQ(g_generator->textures[0], nullptr);
    EXPECT_EQ(g_generator->textures[1], nullptr);
    t.frame();
    EXPECT_GT(g_generator->elapsedTime, 0.0);
    Bitmap over, under;
    BmapToNoise(over.record());
    BmapToNoiseUnder(under.record());
    EXPECT_EQ(over.texture(), nullptr);
    EXPECT_EQ(under.texture(), nullptr);
    EXPECT_TRUE(over.restUntouched());
    reset_noise();
    recreate_noise();
    t.frame();
    // Even with no textures to release or create, a reset followed by a recreate has to end with
    // the flag at 1; otherwise updates would stay switched off.
    EXPECT_EQ(g_texturesReady, 1);
    EXPECT_TRUE(t.device.calls().empty());
}

void creationRefused(EntryPoints& t, bool refuse0, bool refuse1) {
    // Requests 0 and 1 are those for slots 0 and 1, so each flag refuses exactly one slot during
    // start().
    t.device.refuseCreate = [=](int n) { return (n == 0 && refuse0) || (n == 1 && refuse1); };
    t.start();
    ASSERT_NE(g_generator, nullptr);
    // A refusal leaves its own slot null and must not affect the other slot or the creation of the
    // generator.
    EXPECT_EQ(g_generator->textures[0] == nullptr, refuse0);
    EXPECT_EQ(g_generator->textures[1] == nullptr, refuse1);
    t.frame();  // fills what exists
    for (int slot = 0; slot < 2; ++slot)
        if (g_generator->textures[slot] != nullptr) {
            EXPECT_TRUE(filledFromMap(t.device, slot));
        }
    Bitmap over, under;
    BmapToNoise(over.record());
    BmapToNoiseUnder(under.record());
    EXPECT_EQ(over.texture() == nullptr, refuse0);
    EXPECT_EQ(under.texture() == nullptr, refuse1);

    // recreate_noise makes the missing ones only.
    const int before = t.device.textureCount();
    t.device.refuseCreate = nullptr;
    recreate_noise();
    EXPECT_EQ(t.device.textureCount(), before + (refuse0 ? 1 : 0) + (refuse1 ? 1 : 0));
    EXPECT_EQ(t.device.liveCount(), 2);
    t.frame();
    EXPECT_TRUE(filledFromMap(t.device, 0));
    EXPECT_TRUE(filledFromMap(t.device, 1));

    // The same after a device reset whose re-creation is refused.
    reset_noise();
    // The device's argument is ignored and the closure counts the requests itself from 0, so that
    // 0 and 1 mean the two slots again however many creations came before. It is mutable because
    // it changes its own copy of the counter.
    t.device.refuseCreate = [=, request = 0](int) mutable {
        const int n = request++;
        return (n == 0 && refuse0) || (n == 1 && refuse1);
    };
    t.device.clearCalls();
    recreate_noise();
    // Both slots are tried even when the first is refused, and a refused request is logged like a
    // granted one, so the count is 2 in all three cases.
    EXPECT_EQ(countCalls(t.device, Kind::CreateTexture), 2);
    EXPECT_EQ(t.device.liveCount(), 2 - (refuse0 ? 1 : 0) - (refuse1 ? 1 : 0));
    t.frame();
    t.device.refuseCreate = nullptr;
    // A second recreate with no reset in between: it fills the slots that are still null and keeps
    // a texture that did get made.
    recreate_noise();
    EXPECT_EQ(t.device.liveCount(), 2);
    t.frame();
    EXPECT_TRUE(filledFromMap(t.device, 0));
    EXPECT_TRUE(filledFromMap(t.device, 1));
}

// The engine replaces its device: the script fetches the new one and
// recreates. `resetFirst`: reset_noise comes before the old device goes, and
// the old device is destroyed before the new one exists (AddressSanitizer
// then reports any call that still reaches it); otherwise the old device
// stays alive with the plug-in's textures on it, and must get them back
// released and nothing else.
void deviceReplaced(EntryPoints& t, bool resetFirst) {
    // Held by pointer so that it can be destroyed in the middle of the test, between the reset and
    // the fetch of the new device.
    auto old = std::make_unique<MemoryDevice>();
    g_deviceFromDrawBegin = old->device();
    t.start();
    Bitmap over, under;
    BmapToNoise(over.record());
    t.frame();
    ASSERT_EQ(old->liveCount(), 2);
    if (resetFirst) {
        reset_noise();
        // Read now, because the next line destroys the device together with its record of misuse.
        // TearDown looks at the fixture's device only.
        EXPECT_TRUE(old->violations().empty()) << describe(old->violations());
        old.reset();
    } else {
        old->clearCalls();
    }
    g_deviceFromDrawBegin = t.device.device();
    // Changes g_device but not yet the generator, which still holds textures of the old device
    // until recreate_noise takes the new one over.
    NoiseDeviceinit();
    if (!resetFirst) {
        // Before recreate_noise the old device's textures are neither filled
        // nor handed out, and the water still moves.
        const double elapsed = g_generator->elapsedTime;
        t.frame();
        EXPECT_GT(g_generator->elapsedTime, elapsed);
        BmapToNoise(over.record());
        // The record held a live pointer from the first hand-over, so null here means that it was
        // overwritten, not merely left alone.
        EXPECT_EQ(over.texture(), nullptr);
        EXPECT_TRUE(old->calls().empty());
    }
    recreate_noise();
    EXPECT_EQ(g_generator->device, t.device.device());
    EXPECT_EQ(t.device.liveCount(), 2);
    EXPECT_EQ(countCalls(t.device, Kind::CreateTexture), 2);
    // Empty when resetFirst destroyed the old device. Otherwise its log was cleared before the
    // switch, so two releases among two calls in total show that nothing else reached it.
    if (old) {
        EXPECT_EQ(old->liveCount(), 0);
        EXPECT_EQ(countCalls(*old, Kind::Release), 2);
        EXPECT_EQ(old->calls().size(), 2u);
        EXPECT_TRUE(old->violations().empty()) << describe(old->violations());
    }
    t.frame();
    EXPECT_TRUE(filledFromMap(t.device, 0));
    EXPECT_TRUE(filledFromMap(t.device, 1));
    BmapToNoise(over.record());
    BmapToNoiseUnder(under.record());
    EXPECT_EQ(over.texture(), t.device.interfaceOf(0));
    EXPECT_EQ(under.texture(), t.device.interfaceOf(1));
    reset_noise();  // before `old` goes, so that TearDown has nothing of it to release
    EXPECT_EQ(t.device.liveCount(), 0);
}

// One row of the table below. `run` is a plain function pointer, so its lambdas cannot capture and
// get everything through the fixture reference. `name` becomes part of the test's name, so it must
// be unique and hold just letters, digits or underscores.
struct MisuseCase {
    const char* name;
    void (*run)(EntryPoints&);
};

class Misuse : public EntryPoints, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(Misuse, DoesNoHarm) {
    GetParam().run(*this);
    // TearDown checks the device for misuse.
}

// The rows do not depend on each other: each runs as a test of its own, with a new fixture and a
// reset module. A row needs no clean-up beyond hooks or allocation limits that would disturb its
// own later steps.
const MisuseCase kMisuseCases[] = {
    {"EntryPointsBeforeBinding",
     [](EntryPoints& t) {
         NoiseDeviceinit();
         // Nothing has looked draw_begin up yet, so there is no function to ask and the device
         // stays null.
         EXPECT_EQ(g_device, nullptr);
         expectEntryPointsInert(t);
     }},
    {"EntryPointsBeforeNoiseinit",
     [](EntryPoints& t) {
         t.bind();
         NoiseDeviceinit();
         expectEntryPointsInert(t);
         expectNormalStart(t);
     }},
    {"NoiseinitBeforeNoiseDeviceinit",
     [](EntryPoints& t) {
         t.bind();
         t.init();
         ASSERT_NE(g_generator, nullptr);
         EXPECT_EQ(g_generator->textures[0], nullptr);
         EXPECT_EQ(g_generator->textures[1], nullptr);
         t.frame();
         Bitmap over;
         BmapToNoise(over.record());
         EXPECT_EQ(over.texture(), nullptr);
         EXPECT_TRUE(t.device.calls().empty());

         // The device fetched later is adopted by recreate_noise.
         NoiseDeviceinit();
         recreate_noise();
         EXPECT_EQ(g_generator->device, t.device.device());
         EXPECT_EQ(t.device.liveCount(), 2);
         t.frame();
         EXPECT_TRUE(filledFromMap(t.device, 0));
         EXPECT_TRUE(filledFromMap(t.device, 1));
         BmapToNoise(over.record());
         EXPECT_EQ(over.texture(), t.device.interfaceOf(0));
     }},
    {"ResolverWithoutDrawBegin",
     [](EntryPoints& t) {
         // Has to come before bind(), where the lookup takes place; changing it afterwards would
         // leave draw_begin already found.
         g_resolverKnowsDrawBegin = false;
         t.bind();
         EXPECT_EQ(g_askedNames, std::vector<std::string>{"draw_begin"});
         NoiseDeviceinit();
         EXPECT_EQ(g_drawBeginCalls, 0);
         expectRunsWithoutDevice(t);
     }},
    {"NullResolverWord",
     [](EntryPoints& t) {
         t.setResolverWord(nullptr);
         t.bind();
         // The block is kept although its resolver word is null; only the lookup is skipped.
         EXPECT_EQ(g_engineVars, t.block.data());
         NoiseDeviceinit();
         expectRunsWithoutDevice(t);
     }},
    {"NullEngineBlock",
     [](EntryPoints& t) {
         // Binding returns the same 630 for a null block, so the return value does not tell the
         // engine whether draw_begin was found.
         EXPECT_EQ(A6_DLLAPI(nullptr), 630);
         EXPECT_EQ(g_engineVars, nullptr);
         NoiseDeviceinit();
         EXPECT_TRUE(g_askedNames.empty());
         expectRunsWithoutDevice(t);
     }},
    {"DrawBeginReturnsNull",
     [](EntryPoints& t) {
         g_deviceFromDrawBegin = nullptr;
         t.bind();
         NoiseDeviceinit();
         // Unlike the cases above, draw_begin is found and called here, and the missing device
         // comes from its answer.
         EXPECT_EQ(g_drawBeginCalls, 1);
         expectRunsWithoutDevice(t);
     }},
    {"SecondNoiseinit",
     [](EntryPoints& t) {
         t.start();
         t.frame();
         NoiseGenerator* generator = g_generator;
         ParameterTable* table = g_parameters;
         IDirect3DTexture9* textures[2] = {g_generator->textures[0], g_generator->textures[1]};
         // A copy of all base frames. Comparing it after the second Noiseinit shows that the noise
         // was not generated again, which equal pointers alone would not show.
         std::vector<std::int32_t> frames(&g_generator->baseFrames[0][0][0],
                                          &g_generator->baseFrames[0][0][0] + kBaseFrameCount * kFrameCells);
         // Moves the table away from its defaults, in a value and in the selection, so that the
         // checks below can see the second Noiseinit put both back.
         g_parameters->setFloat(PARAM_STRENGTH, 99.0f);
         g_parameters->select(PARAM_SCALE);
         t.device.clearCalls();

         const InitArgs again{.size = 64, .octaves = 3, .falloff = 0.75f, .speed = 2.0f, .multiplier = 1.25f};
         t.init(again, 5);
         EXPECT_EQ(g_generator, generator);
         EXPECT_EQ(g_parameters, table);
         EXPECT_TRUE(t.device.calls().empty());
         EXPECT_EQ(t.device.textureCount(), 2);
         EXPECT_EQ(g_generator->textures[0], textures[0]);
         EXPECT_EQ(g_generator->textures[1], textures[1]);
         EXPECT_EQ(std::memcmp(frames.data(), g_generator->baseFrames, frames.size() * sizeof frames[0]), 0);
         EXPECT_EQ(g_generator->grid.width, 128);  // the generator stays as built
         ParameterTable expected;
         assignDefaults(expected, again);
         EXPECT_EQ(std::memcmp(g_parameters->entries, expected.entries, sizeof expected.entries), 0);
         EXPECT_EQ(g_parameters->selected, PARAM_STRENGTH);
         t.frame();
         // The new octave count reaches the kept generator with the next frame, through the table
         // they share, while the size of 64 has no effect on its grid of 128.
         EXPECT_EQ(g_generator->octaveCount, 3);
         EXPECT_TRUE(filledFromMap(t.device, 0));
     }},
    {"OutOfMemoryForTheTable",
     [](EntryPoints& t) {
         t.bind();
         NoiseDeviceinit();
         // The argument is how many allocations still succeed: 0 fails the first one, which is the
         // table, 1 in the next case lets the table through and fails the generator, and -1 lifts
         // the limit.
         swell::test::failAllocationAfter(0);
         t.init();
         EXPECT_EQ(g_parameters, nullptr);
         expectEntryPointsInert(t);
         swell::test::failAllocationAfter(-1);
         expectNormalStart(t);
     }},
    {"OutOfMemoryForTheGenerator",
     [](EntryPoints& t) {
         t.bind();
         NoiseDeviceinit();
         swell::test::failAllocationAfter(1);
         t.init();
         // The table was allocated before the generator failed and must be given up again:
         // Noiseinit leaves either both objects or neither, so a later call starts from the
         // beginning.
         EXPECT_EQ(g_parameters, nullptr);
         EXPECT_TRUE(t.device.calls().empty());
         expectEntryPointsInert(t);
         swell::test::failAllocationAfter(-1);
         expectNormalStart(t);
     }},
    {"CreationRefusedForTexture0", [](EntryPoints& t) { creationRefused(t, true, false); }},
    {"CreationRefusedForTexture1", [](EntryPoints& t) { creationRefused(t, false, true); }},
    {"CreationRefusedForBoth", [](EntryPoints& t) { creationRefused(t, true, true); }},
    {"LockRefused",
     [](EntryPoints& t) {
         t.start();
         t.device.refuseLock = [](int, UINT) { return true; };
         t.device.clearCalls();
         t.frame();
         // A refused lock does not stop the others from being tried, so 16 attempts are logged.
         // None succeeded, so there must be no unlock, and the animation goes on all the same.
         EXPECT_EQ(countCalls(t.device, Kind::LockRect), 16);
         EXPECT_EQ(countCalls(t.device, Kind::UnlockRect), 0);
         EXPECT_GT(g_generator->elapsedTime, 0.0);
         // Now just level 0 of texture 1 is refused; texture 0 must still be filled completely.
         // With the refusal lifted, the next frame alone has to bring texture 1 up to date.
         t.device.refuseLock = [](int texture, UINT level) { return texture == 1 && level == 0; };
         t.frame();
         EXPECT_TRUE(filledFromMap(t.device, 0));
         t.device.refuseLock = nullptr;
         t.frame();
         EXPECT_TRUE(filledFromMap(t.device, 1));
     }},
    {"DeviceReplacedAfterReset", [](EntryPoints& t) { deviceReplaced(t, true); }},
    {"DeviceReplacedWithLiveTextures", [](EntryPoints& t) { deviceReplaced(t, false); }},
    {"DrawBeginLosesTheDevice",
     [](EntryPoints& t) {
         // A fetch that gives no device counts as a replacement: recreate_noise
         // releases the old textures and creates none, until a device comes.
         t.start();
         g_deviceFromDrawBegin = nullptr;
         NoiseDeviceinit();
         t.device.clearCalls();
         t.frame();
         EXPECT_TRUE(t.device.calls().empty());
         recreate_noise();
         EXPECT_EQ(t.device.liveCount(), 0);
         EXPECT_EQ(countCalls(t.device, Kind::CreateTexture), 0);
         g_deviceFromDrawBegin = t.device.device();
         NoiseDeviceinit();
         recreate_noise();
         EXPECT_EQ(t.device.liveCount(), 2);
         t.frame();
         EXPECT_TRUE(filledFromMap(t.device, 0));
     }},
    {"ReleaseReentersReset",
     [](EntryPoints& t) {
         // A Release that calls back into reset_noise: each texture is still
         // released exactly once (the device reports any second release).
         t.start();
         // For the count of 2 to hold, a slot has to be emptied before its texture is released;
         // otherwise the nested reset_noise would find the same pointer and release it again.
         t.device.onRelease = [](int) { reset_noise(); };
         t.device.clearCalls();
         reset_noise();
         // Taken out before the textures are created anew, so that the releases during TearDown do
         // not call back into the module.
         t.device.onRelease = nullptr;
         EXPECT_EQ(countCalls(t.device, Kind::Release), 2);
         EXPECT_EQ(t.device.liveCount(), 0);
         recreate_noise();
         EXPECT_EQ(t.device.liveCount(), 2);
     }},
    {"ResetTwice",
     [](EntryPoints& t) {
         t.start();
         t.frame();
         reset_noise();
         reset_noise();
         // The log was not cleared after start(), but releases are counted by kind, so the
         // creations and locks in it do not matter. The second reset finds empty slots and adds
         // nothing.
         EXPECT_EQ(countCalls(t.device, Kind::Release), 2);
         EXPECT_EQ(g_texturesReady, 0);
         t.frame();
         recreate_noise();
         EXPECT_EQ(t.device.liveCount(), 2);
         t.frame();
         EXPECT_TRUE(filledFromMap(t.device, 0));
     }},
    {"RecreateWithoutReset",
     [](EntryPoints& t) {
         t.start();
         t.device.clearCalls();
         recreate_noise();
         recreate_noise();
         // Both slots are filled and the device is still the same one, so neither call has
         // anything to release or create.
         EXPECT_TRUE(t.device.calls().empty());
         EXPECT_EQ(t.device.liveCount(), 2);
         EXPECT_EQ(t.device.textureCount(), 2);
         EXPECT_EQ(g_texturesReady, 1);
         t.frame();
         EXPECT_TRUE(filledFromMap(t.device, 0));
     }},
    {"HandOverBetweenResetAndRecreate",
     [](EntryPoints& t) {
         t.start();
         Bitmap over, under;
         BmapToNoise(over.record());
         BmapToNoiseUnder(under.record());
         reset_noise();
         BmapToNoise(over.record());
         BmapToNoiseUnder(under.record());
         // The records held the first pair of pointers. A hand-over after the reset must replace
         // them with null, so that the engine does not go on using released textures.
         EXPECT_EQ(over.texture(), nullptr);
         EXPECT_EQ(under.texture(), nullptr);
         EXPECT_TRUE(over.restUntouched());
         recreate_noise();
         BmapToNoise(over.record());
         EXPECT_EQ(over.texture(), g_generator->textures[0]);
         EXPECT_TRUE(t.device.isLive(t.device.idOf(over.texture())));
     }},
    {"NullBitmap",
     [](EntryPoints& t) {
         // Null records are tried in three states: before any start, with live textures and after
         // a reset.
         BmapToNoise(nullptr);
         BmapToNoiseUnder(nullptr);
         t.start();
         BmapToNoise(nullptr);
         BmapToNoiseUnder(nullptr);
         reset_noise();
         BmapToNoise(nullptr);
         BmapToNoiseUnder(nullptr);
         EXPECT_EQ(countCalls(t.device, Kind::Release), 2);
     }},
};

// Replaces gtest's default numbering, so a failure reads Table/Misuse.DoesNoHarm/SecondNoiseinit
// instead of ending in an index.
std::string misuseName(const ::testing::TestParamInfo<MisuseCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, Misuse, ::testing::ValuesIn(kMisuseCases), misuseName);

}  // namespace
}  // namespace swell
