// The two L16 textures: the texels of every mip level against a reduction
// computed here from the packed maps, read from memory images; and on the
// recording memory device, how they are created, the Direct3D calls of one
// upload, padded pitches, and what happens when the device refuses a creation
// or a lock or reports odd level counts. Every test ends with the device
// reporting no misuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "noise/random_source.h"
#include "support/memory_device.h"
#include "textures/memory_image.h"
#include "support/generator_fixture.h"
#include "support/manual_clock.h"

namespace swell {
namespace {

using test::FreshGenerator;
using test::GeneratorSetup;
using test::ManualClock;
using Kind = MemoryDevice::CallKind;
using Call = MemoryDevice::Call;

constexpr int kSide = 128;
// Sides 128, 64, 32, 16, 8, 4, 2 and 1 make eight levels.
constexpr int kFullChain = 8;

// ---------------------------------------------------------------------------
// Reference: the level chain computed from a packed map with 64-bit sums and
// an explicit floor division, independent of the shifts the library uses.

using Heights = std::vector<std::int64_t>;  // side x side, row by row

// Four heights of INT32_MAX add up to 8589934588, which wraps to -4, so the result is -1 and not
// INT32_MAX.
std::int64_t floorQuarter(std::int64_t sum) {
    // The library sums in 32-bit two's complement: reduce the sum the same way.
    const std::int64_t wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum & 0xFFFFFFFF));
    // C++ division truncates towards zero, so a negative sum is negated and rounded up first: -5
    // gives -((5 + 3) / 4) = -2, and -4 gives -(7 / 4) = -1.
    return wrapped >= 0 ? wrapped / 4 : -((-wrapped + 3) / 4);
}

std::uint16_t expectedTexel(std::int64_t height) {
    // The remainder of a negative number is negative in C++, hence the second step: a height of
    // -40000 gives -7232, then 58304 after adding 65536. The last remainder brings values that
    // were already positive back into range.
    return static_cast<std::uint16_t>((((height + 32768) % 65536) + 65536) % 65536);
}

// Each level is built from the floored level above it, not from the map, because rounding
// accumulates down the chain and the result differs from a direct mean.
std::vector<Heights> referenceChain(const std::int32_t (&map)[kMapSide][kMapSide]) {
    std::vector<Heights> chain(kFullChain);
    chain[0].resize(kSide * kSide);
    for (int r = 0; r < kSide; ++r)
        for (int k = 0; k < kSide; ++k) chain[0][r * kSide + k] = map[r][k];
    for (int m = 1; m < kFullChain; ++m) {
        const int side = kSide >> m, above = side * 2;
        // The reference stays valid while chain[m] is resized, since the outer vector already has
        // its full length and does not move its elements.
        const Heights& a = chain[m - 1];
        chain[m].resize(static_cast<std::size_t>(side * side));
        for (int r = 0; r < side; ++r)
            for (int k = 0; k < side; ++k) {
                // With m = 1, r = 0 and k = 1, the row length above is 128 and the four cells are
                // 2, 3, 130 and 131. The 64-bit sum cannot overflow before floorQuarter wraps it.
                const std::int64_t sum = a[(2 * r) * above + 2 * k] + a[(2 * r) * above + 2 * k + 1] +
                                         a[(2 * r + 1) * above + 2 * k] + a[(2 * r + 1) * above + 2 * k + 1];
                chain[m][r * side + k] = floorQuarter(sum);
            }
    }
    return chain;
}

// Texel (row, column) of level m of one texture, wherever it lives.
using TexelReader = std::function<std::uint16_t(int m, int row, int column)>;

// Every texel of level m of a texture against the reference; reports the
// first difference only.
::testing::AssertionResult levelMatches(const TexelReader& texel, int slot, int m, const std::vector<Heights>& chain) {
    const int side = kSide >> m;
    for (int r = 0; r < side; ++r)
        for (int k = 0; k < side; ++k) {
            // The reference keeps whole heights, and the bias and the cut to 16 bits are applied
            // only here. A level can therefore match although its heights lie outside the 16-bit
            // range.
            const std::uint16_t want = expectedTexel(chain[m][r * side + k]);
            const std::uint16_t got = texel(m, r, k);
            if (got != want)
                return ::testing::AssertionFailure() << "texture " << slot << " level " << m << " texel (" << r
                                                     << ", " << k << "): " << got << ", expected " << want;
        }
    return ::testing::AssertionSuccess();
}

// All texels of every level of a texture, to tell later whether a level changed.
using Snapshot = std::vector<std::vector<std::uint16_t>>;

// Reads through the device's const methods and takes no locks, so a snapshot adds nothing to
// calls() and can be taken in the middle of a test that counts them.
Snapshot snapshot(const MemoryDevice& device, int id) {
    Snapshot levels(static_cast<std::size_t>(device.levelCount(id)));
    for (int m = 0; m < device.levelCount(id); ++m) {
        const int side = kSide >> m;
        for (int r = 0; r < side; ++r)
            for (int k = 0; k < side; ++k) levels[m].push_back(device.texel(id, static_cast<UINT>(m), r, k));
    }
    return levels;
}

Snapshot snapshot(const MemoryImage& image) {
    Snapshot levels(kFullChain);
    for (int m = 0; m < kFullChain; ++m) {
        const int side = MemoryImage::side(m);
        // Image levels are packed, so side * side texels from the start of the level are all its
        // rows.
        levels[m].assign(image.level(m), image.level(m) + side * side);
    }
    return levels;
}

// Every successful lock is followed by the unlock of that level before the
// texture is called again, and nothing is unlocked that was not locked.
::testing::AssertionResult locksArePaired(const std::vector<Call>& calls) {
    // Holds one entry at most, because a second successful lock fails the check before it is
    // inserted.
    std::set<std::pair<int, UINT>> open;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        // A refused lock opens nothing. It falls through to the last branch, where it is accepted
        // only while no level is locked.
        if (c.kind == Kind::LockRect && succeeded(c.result)) {
            if (!open.empty()) return ::testing::AssertionFailure() << "call " << i << ": lock while another is open";
            open.insert({c.texture, c.level});
        } else if (c.kind == Kind::UnlockRect) {
            // The key is texture and level together, so unlocking another level than the locked
            // one fails here as well.
            if (open.erase({c.texture, c.level}) == 0)
                return ::testing::AssertionFailure()
                       << "call " << i << ": unlock of texture " << c.texture << " level " << c.level
                       << " that was not locked";
        } else if (!open.empty()) {
            return ::testing::AssertionFailure() << "call " << i << ": another call while a level is locked";
        }
    }
    // A lock without an unlock at the very end has no later call to expose it.
    if (!open.empty()) return ::testing::AssertionFailure() << "a level is left locked";
    return ::testing::AssertionSuccess();
}

// The result of the lock is not looked at, so refused attempts count too. Tests use this to show
// that a level was tried, not that it was filled.
std::set<UINT> lockedLevels(const std::vector<Call>& calls, int id) {
    std::set<UINT> levels;
    for (const Call& c : calls)
        if (c.kind == Kind::LockRect && c.texture == id) levels.insert(c.level);
    return levels;
}

int countCalls(const std::vector<Call>& calls, Kind kind) {
    int n = 0;
    for (const Call& c : calls) n += c.kind == kind ? 1 : 0;
    return n;
}

std::string describe(const std::vector<std::string>& violations) {
    std::string all;
    for (const std::string& v : violations) all += v + "\n";
    return all;
}

::testing::AssertionResult noViolations(MemoryDevice& device) {
    // violations() checks the guards of every texture again, so stray writes since the last lock
    // are found here too.
    const std::vector<std::string> found = device.violations();
    if (found.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(found);
}

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& p) {
    // GoogleTest makes this part of the test's name, so each name must be unique in its table and
    // consist of letters and digits.
    return p.param.name;
}

// A generator on a memory device, with the clock held at 0 and the animation
// paused: after animate() the packed maps hold the documented figures. The
// texel tests upload into the memory images `images` instead.
class TextureFixture : public ::testing::Test {
protected:
    // The generator creates its textures while it is constructed, so creation faults and pitch
    // padding must be set on the device before this call.
    void makeGenerator(const GeneratorSetup& setup = {}) {
        g = std::make_unique<FreshGenerator>(setup, device.device());
        gen().table.setBool(PARAM_PAUSED, true);
    }
    // Valid only after makeGenerator(). The dot reaches the wrapper's own table and upload(), the
    // arrow the generator inside it.
    FreshGenerator& gen() { return *g; }
    void animate() { gen()->animateOctaves(readClockMs()); }
    // Looks up the pointer the slot holds now. After releaseTextures() the slots are null and this
    // gives -1, so tests that look at released textures use literal ids.
    int id(int slot) { return device.idOf(gen()->textures[slot]); }
    // Computed from the packed maps as they are at the call, so the maps must not change between
    // the upload and the comparison.
    std::vector<Heights> chainOf(int slot) { return referenceChain(gen()->packedMaps[slot]); }

    void uploadToImages() {
        TextureSink* const sinks[kTextureCount] = {&images[0], &images[1]};
        // The sinks are passed in explicitly, so the heights land in the images and the device's
        // textures are not filled.
        gen()->uploadTextures(sinks);
    }
    std::uint16_t texel(int slot, int m, int r, int k) const { return images[slot].texel(m, r, k); }

    TexelReader deviceTexels(int slot) {
        // The id is looked up again at every read, so the reader follows the slot if its texture
        // is replaced.
        return [this, slot](int m, int r, int k) { return device.texel(id(slot), static_cast<UINT>(m), r, k); };
    }

    // Every level of texture `slot`, on the device or in its image.
    void expectAllLevelsMatch(int slot) { expectLevelsMatch(slot, deviceTexels(slot)); }
    void expectImageLevelsMatch(int slot) {
        expectLevelsMatch(slot, [&](int m, int r, int k) { return texel(slot, m, r, k); });
    }
    void expectLevelsMatch(int slot, const TexelReader& read) {
        const std::vector<Heights> chain = chainOf(slot);
        for (int m = 0; m < kFullChain; ++m) EXPECT_TRUE(levelMatches(read, slot, m, chain));
    }

    // Runs after each test body, while the generator and the device still exist.
    void TearDown() override { EXPECT_TRUE(noViolations(device)); }

    // Declared first, so the clock is in place before a generator reads it and is destroyed after
    // the generator is gone.
    ManualClock clock{0};
    MemoryDevice device;  // outlives the generator, which releases on destruction
    MemoryImage images[kTextureCount];
    std::unique_ptr<FreshGenerator> g;
};

// ---------------------------------------------------------------------------
// Creation

TEST_F(TextureFixture, ConstructionCreatesTwoFullChainDynamicL16Textures) {
    makeGenerator();
    const std::vector<Call>& calls = device.calls();
    // Two calls in all: construction must not lock or fill the textures it creates.
    ASSERT_EQ(calls.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, Kind::CreateTexture);
        EXPECT_EQ(calls[i].texture, i);
        EXPECT_EQ(calls[i].create.width, 128u);
        EXPECT_EQ(calls[i].create.height, 128u);
        EXPECT_EQ(calls[i].create.levels, 0u);
        // The raw Direct3D values: 0x200 is D3DUSAGE_DYNAMIC, 81 is D3DFMT_L16 and pool 0 is
        // D3DPOOL_DEFAULT.
        EXPECT_EQ(calls[i].create.usage, 0x200u);
        EXPECT_EQ(calls[i].create.format, 81u);
        EXPECT_EQ(calls[i].create.pool, 0u);
        EXPECT_FALSE(calls[i].create.sharedHandle);
    }
    EXPECT_EQ(gen()->textures[0], device.interfaceOf(0));
    EXPECT_EQ(gen()->textures[1], device.interfaceOf(1));
    EXPECT_EQ(device.levelCount(0), kFullChain);
    EXPECT_EQ(device.liveCount(), 2);
}

TEST_F(TextureFixture, CreationIsTheLastActOfConstruction) {
    // At each creation take one draw and move the clock: if the base frames
    // and the clock reading came first, the draws are the 65537th and 65538th
    // of the sequence, the base frames keep their golden first cell and the
    // generator keeps the clock's earlier reading.
    clock.set(5000);
    std::vector<std::uint32_t> drawsAtCreation;
    // The refusal callback serves as a hook that runs at the moment of each creation. It returns
    // false, so both textures are still made.
    device.refuseCreate = [&](int) {
        drawsAtCreation.push_back(drawRandom());
        clock.set(9000);
        return false;
    };
    makeGenerator();

    std::uint32_t state = kRandomInitialState;
    std::uint32_t expected[2] = {};
    // The base frames take 256 * 16 * 16 = 65536 draws, so indices 65536 and 65537 are the two
    // draws made by the hook.
    for (int i = 0; i < 65538; ++i) {
        state = nextRandomState(state);
        if (i >= 65536) expected[i - 65536] = randomValue(state);
    }
    ASSERT_EQ(drawsAtCreation.size(), 2u);
    EXPECT_EQ(drawsAtCreation[0], expected[0]);
    EXPECT_EQ(drawsAtCreation[1], expected[1]);
    // The first and last cells of the base frames: a draw taken by the hook before the frames were
    // complete would shift the cells after it.
    EXPECT_EQ(gen()->baseFrames[0][0][0], -17234);
    EXPECT_EQ(gen()->baseFrames[255][15][15], 8247);
    // The hook has moved the clock to 9000 by now, so 5000 proves that the reading was taken
    // before the first creation.
    EXPECT_EQ(gen()->lastTickMs, 5000u);
}

TEST(TextureCreation, WithoutADeviceNothingIsCreatedOrFilled) {
    FreshGenerator g;
    // Construction has already had its chance to create textures, and an explicit request without
    // a device must also leave both slots null.
    g->createTextures();
    EXPECT_EQ(g->textures[0], nullptr) << "a texture slot was set without a device";
    EXPECT_EQ(g->textures[1], nullptr) << "a texture slot was set without a device";
    // With both slots null, the upload has to pass over them instead of calling through a null
    // pointer.
    g.upload();
    EXPECT_EQ(g->textures[0], nullptr);
    EXPECT_EQ(g->textures[1], nullptr);
}

// ---------------------------------------------------------------------------
// The calls of one upload

TEST_F(TextureFixture, OneUploadLocksEveryLevelInOrderTextureZeroFirst) {
    makeGenerator();
    animate();
    // Drops the two creations, so that the list starts with the upload's first lock.
    device.clearCalls();
    gen().upload();

    std::vector<Call> want;
    auto add = [&](Kind kind, int texture, UINT level, DWORD flags) {
        Call c{};
        c.kind = kind;
        c.texture = texture;
        c.level = level;
        c.flags = flags;
        want.push_back(c);
    };
    for (int t = 0; t < 2; ++t) {
        // 0x2000 is D3DLOCK_DISCARD. It is expected on level 0 only, and the other levels are
        // locked without flags.
        add(Kind::LockRect, t, 0, 0x2000);
        add(Kind::UnlockRect, t, 0, 0);
        // The count is asked for after level 0 is done, because level 0 is filled whatever the
        // answer is. With the seven remaining pairs this makes 17 calls per texture.
        add(Kind::GetLevelCount, t, 0, 0);
        for (UINT m = 1; m < kFullChain; ++m) {
            add(Kind::LockRect, t, m, 0);
            add(Kind::UnlockRect, t, m, 0);
        }
    }
    const std::vector<Call>& got = device.calls();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].texture, want[i].texture);
        EXPECT_TRUE(succeeded(got[i].result));
        // The level field has a meaning only for locks and unlocks, so it is not compared for
        // GetLevelCount.
        if (want[i].kind != Kind::GetLevelCount) {
            EXPECT_EQ(got[i].level, want[i].level);
        }
        if (want[i].kind == Kind::LockRect) {
            EXPECT_EQ(got[i].flags, want[i].flags);
            EXPECT_TRUE(got[i].wholeLevel);
        }
    }
}

// ---------------------------------------------------------------------------
// Texel values

TEST_F(TextureFixture, GoldenTexelsAtTimeZero) {
    // Falloff 0.5, 8 octaves, paused at time 0.
    makeGenerator();
    animate();
    uploadToImages();
    // The first four texels of row 0 on level 0. The first, 30844, is a height of 30844 - 32768 =
    // -1924, and 32643 in the other texture is a height of -125.
    const std::uint16_t texture0[] = {30844, 30331, 30116, 30354};
    const std::uint16_t texture1[] = {32643, 32611, 32597, 32612};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(texel(0, 0, 0, k), texture0[k]) << "column " << k;
        EXPECT_EQ(texel(1, 0, 0, k), texture1[k]) << "column " << k;
    }
    // The golden figures pin the noise itself. These comparisons only show that the levels agree
    // with the maps, whatever the maps hold.
    expectImageLevelsMatch(0);
    expectImageLevelsMatch(1);
}

TEST_F(TextureFixture, FourOctavesStillRefillTextureOneFromItsMap) {
    // Packed map 1 is not rebuilt below five octaves; it starts at zero, so
    // texture 1 is refilled with the encoding of 0 on every level.
    makeGenerator({.octaves = 4});
    TextureSink* const sinks[kTextureCount] = {&images[0], &images[1]};
    // The whole update is run here, not just the upload, so it covers both the animation with four
    // octaves and the filling of both sinks.
    gen()->update(16, sinks);
    ASSERT_EQ(gen()->octaveCount, 4);
    // A height of 0 is encoded as 0 + 32768. An image that had been skipped would not be expected
    // to hold this value on every level.
    for (const auto& level : snapshot(images[1]))
        for (std::uint16_t t : level) ASSERT_EQ(t, 32768);
    expectImageLevelsMatch(0);
}

struct EncodingCase {
    std::int32_t height;
    std::uint16_t texel;          // of a map filled with `height`
    std::uint16_t negatedTexel;   // of a map filled with -height
};

class TexelEncoding : public TextureFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(TexelEncoding, LowSixteenBitsOfHeightPlusBias) {
    // A uniform map reduces to itself, so every level holds the same texel.
    const EncodingCase c = GetParam();
    makeGenerator();
    for (int r = 0; r < kSide; ++r)
        for (int k = 0; k < kSide; ++k) {
            // The heights go straight into the packed maps. Calling animate() after this would
            // overwrite them.
            gen()->packedMaps[0][r][k] = c.height;
            gen()->packedMaps[1][r][k] = -c.height;
        }
    uploadToImages();
    for (int slot = 0; slot < 2; ++slot) {
        const std::uint16_t want = slot == 0 ? c.texel : c.negatedTexel;
        const Snapshot levels = snapshot(images[slot]);
        for (std::size_t m = 0; m < levels.size(); ++m)
            for (std::uint16_t t : levels[m]) ASSERT_EQ(t, want) << "texture " << slot << " level " << m;
    }
}

// Only the low 16 bits survive: 32768 + 32768 = 65536 becomes 0, and 65536 + 32768 = 98304 becomes
// 32768, the same texel as for height 0. None of the heights is INT32_MIN, so negating them cannot
// overflow.
INSTANTIATE_TEST_SUITE_P(Table, TexelEncoding,
                         ::testing::Values(EncodingCase{0, 32768, 32768}, EncodingCase{-16384, 16384, 49152},
                                           EncodingCase{16384, 49152, 16384}, EncodingCase{32768, 0, 0},
                                           EncodingCase{1, 32769, 32767}, EncodingCase{32767, 65535, 1},
                                           EncodingCase{65536, 32768, 32768}));

struct BlockCase {
    const char* name;
    std::int32_t block[4];  // (0,0), (0,1), (1,0), (1,1) of level 0
    std::uint16_t level1;   // texel (0,0) of level 1
};

class BoxReduction : public TextureFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BoxReduction, FloorsTheQuarterSum) {
    const BlockCase c = GetParam();
    makeGenerator();
    // Only this block is set. The rest of the map is still zero from construction, which the
    // checks on the neighbouring texel and on level 7 rely on.
    gen()->packedMaps[0][0][0] = c.block[0];
    gen()->packedMaps[0][0][1] = c.block[1];
    gen()->packedMaps[0][1][0] = c.block[2];
    gen()->packedMaps[0][1][1] = c.block[3];
    uploadToImages();
    EXPECT_EQ(texel(0, 1, 0, 0), c.level1);
    // The next block holds four zeros, so its texel shows that the reduction did not take cells
    // from the block beside it.
    EXPECT_EQ(texel(0, 1, 0, 1), 32768);
    // A negative result floors to -1 again on every level below.
    const std::uint16_t top = c.level1 < 32768 ? 32767 : 32768;
    // A positive result dies out instead: a 1 on level 1 meets three zeros, and floor(1 / 4) = 0
    // gives 32768 from level 2 down.
    EXPECT_EQ(texel(0, 7, 0, 0), top);
}

// The cases separate flooring from truncating and rounding. The sum -5 gives floor(-1.25) = -2,
// texel 32766, where truncation would give 32767. The sums 3 and 7 give 0 and 1, where rounding to
// nearest would give 1 and 2.
INSTANTIATE_TEST_SUITE_P(Table, BoxReduction,
                         ::testing::Values(BlockCase{"MinusOneAndZeros", {-1, 0, 0, 0}, 32767},
                                           BlockCase{"ThreeOnes", {1, 1, 1, 0}, 32768},
                                           BlockCase{"FourOnes", {1, 1, 1, 1}, 32769},
                                           BlockCase{"MinusFour", {-4, 0, 0, 0}, 32767},
                                           BlockCase{"MinusFive", {-5, 0, 0, 0}, 32766},
                                           BlockCase{"SevenAndZeros", {7, 0, 0, 0}, 32769}),
                         caseName<BlockCase>);

TEST_F(TextureFixture, ReductionCascadesFromFlooredLevels) {
    // The plain mean of these 16 heights is 0.5; the cascade gives -1.
    makeGenerator();
    // The four cells lie in four different 2 x 2 blocks. On level 1 the -1 stays -1 and each 3
    // becomes floor(3 / 4) = 0.
    gen()->packedMaps[0][0][0] = -1;
    gen()->packedMaps[0][0][2] = 3;
    gen()->packedMaps[0][2][0] = 3;
    gen()->packedMaps[0][2][2] = 3;
    uploadToImages();
    EXPECT_EQ(texel(0, 1, 0, 0), 32767);
    EXPECT_EQ(texel(0, 1, 0, 1), 32768);
    EXPECT_EQ(texel(0, 1, 1, 0), 32768);
    EXPECT_EQ(texel(0, 1, 1, 1), 32768);
    // Level 2 sums -1 + 0 + 0 + 0 and floors to -1 again. Reducing straight from the map would
    // give floor(8 / 16) = 0, texel 32768.
    EXPECT_EQ(texel(0, 2, 0, 0), 32767);
    EXPECT_EQ(texel(0, 7, 0, 0), 32767);
}

// ---------------------------------------------------------------------------
// Every level against the reference, on every pitch

enum class Data { Noise, Random, Extremes };

void fillMaps(NoiseGenerator& g, Data data) {
    if (data == Data::Noise) {
        g.animateOctaves(readClockMs());
        return;
    }
    // The seed is fixed and the standard defines the output of mt19937, so a failing texel can be
    // reproduced on any platform.
    std::mt19937 random(20240611u);
    // Values on both sides of zero, of the 16-bit signed range and of the 32-bit limits. Sums of
    // four of them can overflow 32 bits, which the reference wraps.
    const std::int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -32769, -32768, -1, 0, 1, 32767, 32768, INT32_MAX};
    for (int slot = 0; slot < 2; ++slot)
        for (auto& row : g.packedMaps[slot])
            for (std::int32_t& v : row) {
                const auto bits = static_cast<std::uint32_t>(random());
                // Random heights run from -1048576 to 1048575: too wide for 16 bits, so texels
                // wrap, yet four of them never overflow a 32-bit sum.
                v = data == Data::Random ? static_cast<std::int32_t>(bits % (1u << 21)) - (1 << 20)
                                         : extremes[bits % std::size(extremes)];
            }
}

std::string everyLevelName(const ::testing::TestParamInfo<std::tuple<int, Data>>& p) {
    // Indexed by the value of the enum, so the order here must follow the declaration of Data.
    const char* data[] = {"Noise", "Random", "Extremes"};
    return "Padding" + std::to_string(std::get<0>(p.param)) + data[static_cast<int>(std::get<1>(p.param))];
}

class EveryLevel : public TextureFixture, public ::testing::WithParamInterface<std::tuple<int, Data>> {};

TEST_P(EveryLevel, MatchesTheReferenceReductionInsideTheReportedRows) {
    const auto [padding, data] = GetParam();
    // Padding applies to textures created from now on, so it must be set before makeGenerator().
    device.pitchPadding = padding;
    makeGenerator();
    fillMaps(*gen(), data);
    gen().upload();
    // The padding is added on every level: with 3 extra bytes the single texel of level 7 sits in
    // a row of 5 bytes.
    for (int m = 0; m < kFullChain; ++m) EXPECT_EQ(device.pitch(id(0), static_cast<UINT>(m)), 2 * (kSide >> m) + padding);
    expectAllLevelsMatch(0);
    expectAllLevelsMatch(1);
    // A second upload over filled levels writes the same again.
    const Snapshot before = snapshot(device, id(0));
    gen().upload();
    // The upload must not depend on what the levels held before, nor change the maps it reads
    // from.
    EXPECT_EQ(snapshot(device, id(0)), before);
}

// Padding 256 gives level 0 a pitch of 512 bytes; odd paddings leave rows at
// odd addresses.
INSTANTIATE_TEST_SUITE_P(Pitches, EveryLevel,
                         ::testing::Combine(::testing::Values(0, 1, 3, 256, 384),
                                            ::testing::Values(Data::Noise, Data::Random, Data::Extremes)),
                         everyLevelName);

// ---------------------------------------------------------------------------
// Refused creations

struct CreationCase {
    const char* name;
    bool refuse0, refuse1;
};

class CreationRefused : public TextureFixture, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationRefused, MissingTexturesAreSkippedThenCreatedByALaterCall) {
    const CreationCase c = GetParam();
    // Construction makes requests 0 and 1, for slot 0 and slot 1, so the request number picks the
    // slot.
    device.refuseCreate = [c](int n) { return (n == 0 && c.refuse0) || (n == 1 && c.refuse1); };
    makeGenerator();
    EXPECT_EQ(gen()->textures[0] == nullptr, c.refuse0);
    EXPECT_EQ(gen()->textures[1] == nullptr, c.refuse1);

    // The upload fills what exists and calls nothing on what does not.
    animate();
    device.clearCalls();
    gen().upload();
    const int existing = (c.refuse0 ? 0 : 1) + (c.refuse1 ? 0 : 1);
    // Each texture takes 8 locks, 8 unlocks and one level count, 17 calls in all. With both
    // missing the list must be empty.
    EXPECT_EQ(device.calls().size(), static_cast<std::size_t>(17 * existing));
    for (int slot = 0; slot < 2; ++slot)
        if (gen()->textures[slot] != nullptr) expectAllLevelsMatch(slot);

    // Creating again makes only the missing textures and keeps the others.
    IDirect3DTexture9* kept[2] = {gen()->textures[0], gen()->textures[1]};
    // An empty function refuses nothing, as on a new device.
    device.refuseCreate = nullptr;
    device.clearCalls();
    gen()->createTextures();
    EXPECT_EQ(countCalls(device.calls(), Kind::CreateTexture), 2 - existing);
    // Equal to the number of creations, so a texture that already exists is neither released nor
    // touched in any other way.
    EXPECT_EQ(device.calls().size(), static_cast<std::size_t>(2 - existing));
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_NE(gen()->textures[slot], nullptr);
        if (kept[slot] != nullptr) {
            EXPECT_EQ(gen()->textures[slot], kept[slot]);
        }
    }
    EXPECT_EQ(device.liveCount(), 2);
    // A refused request takes no id, so the device holds two textures in every case of the table.
    EXPECT_EQ(device.textureCount(), 2);

    gen().upload();
    expectAllLevelsMatch(0);
    expectAllLevelsMatch(1);
    // The list still holds the creations made since the last clear, followed by the complete
    // second upload.
    EXPECT_TRUE(locksArePaired(device.calls()));
}

INSTANTIATE_TEST_SUITE_P(Table, CreationRefused,
                         ::testing::Values(CreationCase{"Texture0", true, false}, CreationCase{"Texture1", false, true},
                                           CreationCase{"Both", true, true},
                                           CreationCase{"Neither", false, false}),
                         caseName<CreationCase>);

// ---------------------------------------------------------------------------
// Refused locks

struct LockCase {
    const char* name;
    std::set<UINT> refused;  // levels of texture 0 whose lock fails
};

class LockRefused : public TextureFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockRefused, OnlyTheRefusedLevelsAreLost) {
    const LockCase c = GetParam();
    makeGenerator();
    // The contents before any upload. A refused level must still look like this afterwards.
    const Snapshot fresh = snapshot(device, id(0));
    // The set is copied into the callback, which the device keeps and calls at every lock.
    device.refuseLock = [refused = c.refused](int texture, UINT level) {
        return texture == 0 && refused.count(level) > 0;
    };
    animate();
    device.clearCalls();
    gen().upload();

    const std::vector<Call>& calls = device.calls();
    EXPECT_TRUE(locksArePaired(calls));
    // Every level was tried; the refused ones were not unlocked.
    EXPECT_EQ(lockedLevels(calls, 0).size(), static_cast<std::size_t>(kFullChain));
    for (const Call& call : calls)
        if (call.kind == Kind::UnlockRect && call.texture == 0) {
            EXPECT_EQ(c.refused.count(call.level), 0u) << call.level;
        }

    const Snapshot after = snapshot(device, id(0));
    const std::vector<Heights> chain = chainOf(0);
    for (UINT m = 0; m < kFullChain; ++m) {
        // Levels below a refused one must still match. With level 1 refused, level 2 is correct
        // only if the heights of level 1 were computed all the same.
        if (c.refused.count(m) > 0)
            EXPECT_EQ(after[m], fresh[m]) << "refused level " << m << " was written";
        else
            EXPECT_TRUE(levelMatches(deviceTexels(0), 0, static_cast<int>(m), chain));
    }
    expectAllLevelsMatch(1);
}

INSTANTIATE_TEST_SUITE_P(Table, LockRefused,
                         ::testing::Values(LockCase{"Level0", {0}}, LockCase{"Level1", {1}}, LockCase{"Level3", {3}},
                                           LockCase{"Level7", {7}}, LockCase{"Levels0And2", {0, 2}},
                                           LockCase{"EveryLevel", {0, 1, 2, 3, 4, 5, 6, 7}}),
                         caseName<LockCase>);

TEST_F(TextureFixture, LockRefusedForTextureOneLeavesTextureZeroFilled) {
    makeGenerator();
    const Snapshot fresh = snapshot(device, id(1));
    // All locks of the second texture fail. The first is already complete by then and must stay
    // so.
    device.refuseLock = [](int texture, UINT) { return texture == 1; };
    animate();
    gen().upload();
    EXPECT_TRUE(locksArePaired(device.calls()));
    expectAllLevelsMatch(0);
    EXPECT_EQ(snapshot(device, id(1)), fresh);
}

class ShortPitch : public TextureFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShortPitch, ALockThatCannotHoldARowIsUndoneAndSkipped) {
    // Texture 0 gets rows shorter than 2 * side on every level, texture 1 the
    // plain pitch (the padding applies to textures created after it is set).
    device.pitchPadding = GetParam();
    // The callback runs at the start of the second creation and resets the padding in time for
    // texture 1, so only texture 0 gets short rows.
    device.refuseCreate = [this](int creation) {
        if (creation == 1) device.pitchPadding = 0;
        return false;
    };
    makeGenerator();
    const Snapshot fresh = snapshot(device, id(0));
    animate();
    device.clearCalls();
    gen().upload();
    // The device grants these locks, and it is the upload that turns them down. Each one must
    // therefore be given back, or it would be reported here as left open.
    EXPECT_TRUE(locksArePaired(device.calls()));
    // An unusable pitch on one level must not keep the upload from trying the others.
    EXPECT_EQ(lockedLevels(device.calls(), id(0)).size(), static_cast<std::size_t>(kFullChain));
    EXPECT_EQ(snapshot(device, id(0)), fresh);
    expectAllLevelsMatch(1);
}

// -300 makes every pitch negative: rows that would run backwards.
INSTANTIATE_TEST_SUITE_P(Paddings, ShortPitch, ::testing::Values(-1, -2, -300));

// ---------------------------------------------------------------------------
// Reported level counts

struct LevelCountCase {
    int reported;
    // This is also the number of levels expected to be locked, so a level past the count must not
    // even be tried.
    int written;  // levels filled: the count, at least 1, at most 8
};

std::string levelCountName(const ::testing::TestParamInfo<LevelCountCase>& p) {
    return "Reported" + std::to_string(p.param.reported);
}

class ReportedLevels : public TextureFixture, public ::testing::WithParamInterface<LevelCountCase> {};

TEST_P(ReportedLevels, FillStopsAtTheCount) {
    const LevelCountCase c = GetParam();
    makeGenerator();
    const Snapshot fresh[2] = {snapshot(device, 0), snapshot(device, 1)};
    // Changes only the answer given to the library. The textures keep all eight levels, so the
    // snapshots below can still look past the reported count.
    device.reportedLevels = c.reported;
    animate();
    device.clearCalls();
    gen().upload();

    const std::vector<Call>& calls = device.calls();
    EXPECT_TRUE(locksArePaired(calls));
    // One question per texture, whatever the answer.
    EXPECT_EQ(countCalls(calls, Kind::GetLevelCount), 2);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE("texture " + std::to_string(slot));
        const std::set<UINT> locked = lockedLevels(calls, id(slot));
        ASSERT_FALSE(locked.empty());
        EXPECT_EQ(locked.size(), static_cast<std::size_t>(c.written));
        // Together with the size check this proves that the locked levels are exactly 0 to written
        // - 1, with no gap.
        EXPECT_EQ(*locked.rbegin(), static_cast<UINT>(c.written - 1));
        const std::vector<Heights> chain = chainOf(slot);
        const Snapshot after = snapshot(device, id(slot));
        for (int m = 0; m < kFullChain; ++m) {
            if (m < c.written)
                EXPECT_TRUE(levelMatches(deviceTexels(slot), slot, m, chain));
            else
                EXPECT_EQ(after[m], fresh[slot][m]) << "level " << m << " beyond the count was written";
        }
    }
}

// A count of 0 still fills level 0, which is locked before the count is known. A count of 12 is
// cut to the eight levels the library handles.
INSTANTIATE_TEST_SUITE_P(Table, ReportedLevels,
                         ::testing::Values(LevelCountCase{0, 1}, LevelCountCase{1, 1}, LevelCountCase{2, 2},
                                           LevelCountCase{5, 5}, LevelCountCase{8, 8}, LevelCountCase{12, 8}),
                         levelCountName);

// ---------------------------------------------------------------------------
// Release

TEST_F(TextureFixture, ReleaseTwiceReleasesOnce) {
    makeGenerator();
    device.clearCalls();
    gen()->releaseTextures();
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_EQ(device.calls()[0].kind, Kind::Release);
    EXPECT_EQ(device.calls()[0].texture, 0);
    EXPECT_EQ(device.calls()[1].texture, 1);
    // The cleared slots are what makes the second call harmless: it finds nothing left to release.
    EXPECT_EQ(gen()->textures[0], nullptr);
    EXPECT_EQ(gen()->textures[1], nullptr);
    EXPECT_EQ(device.liveCount(), 0);

    gen()->releaseTextures();
    // The list was not cleared in between, so a size of 2 means that the second call reached the
    // device with nothing.
    EXPECT_EQ(device.calls().size(), 2u);
}

TEST_F(TextureFixture, UploadAfterReleaseTouchesNothing) {
    makeGenerator();
    animate();
    gen().upload();
    // Taken by literal id, because the slots are null after the release. The device keeps the
    // memory of released textures, so they can still be read at the end.
    const Snapshot filled[2] = {snapshot(device, 0), snapshot(device, 1)};
    gen()->releaseTextures();
    device.clearCalls();
    gen().upload();
    EXPECT_TRUE(device.calls().empty());
    EXPECT_EQ(snapshot(device, 0), filled[0]);
    EXPECT_EQ(snapshot(device, 1), filled[1]);
}

TEST_F(TextureFixture, CreateAfterReleaseMakesANewPairOnTheSameDevice) {
    makeGenerator();
    gen()->releaseTextures();
    gen()->createTextures();
    // Ids are not reused: the two released textures still count, and the new pair becomes 2 and 3.
    EXPECT_EQ(device.textureCount(), 4);
    EXPECT_EQ(id(0), 2);
    EXPECT_EQ(id(1), 3);
    EXPECT_EQ(device.liveCount(), 2);
    animate();
    // The new textures start unfilled, so matching levels show that the upload went to the new
    // pair and not to the released one.
    gen().upload();
    expectAllLevelsMatch(0);
    expectAllLevelsMatch(1);
}

}  // namespace
}  // namespace swell
