// The texture sinks: the one rule for taking a level (lockLevel), the memory
// image's chain and copies, and the Direct3D texture's calls on the
// recording device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/memory_device.h"
#include "textures/direct3d_texture.h"
#include "textures/memory_image.h"

namespace swell {
namespace {

// A sink that grants what it is told and counts the calls.
struct ScriptedSink final : TextureSink {
    bool grant = true;
    LevelLock granted;
    int locks = 0, unlocks = 0;
    bool lock(unsigned, bool, LevelLock& lock) override {
        ++locks;
        // The caller's lock is written only on a grant, so after a refusal it holds whatever
        // lockLevel itself left in it.
        if (grant) lock = granted;
        return grant;
    }
    void unlock(unsigned) override { ++unlocks; }
    unsigned levelCount() override { return kMaxLevels; }
};

struct LockCase {
    const char* name;
    bool grant;
    bool bits;
    // A side of 64 needs 64 * 2 = 128 bytes a row, which is the limit the table below probes from
    // both sides.
    std::ptrdiff_t pitch;
    bool usable;  // lockLevel's answer for a side of 64
};

class LockRule : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockRule, AnUnusableLockIsUndoneAndCountsAsRefused) {
    const LockCase c = GetParam();
    // Only the address is compared and nothing is written through it, so four bytes are enough
    // even for a pitch of 4096.
    unsigned char memory[4];
    ScriptedSink sink;
    sink.grant = c.grant;
    sink.granted = {c.bits ? memory : nullptr, c.pitch};
    // The lock starts with a usable pointer and a pitch of 77, so the last two checks fail if a
    // refusal leaves old values in place.
    LevelLock lock{memory, 77};
    EXPECT_EQ(lockLevel(sink, 1, false, 64, lock), c.usable);
    EXPECT_EQ(sink.locks, 1);
    // Only a granted lock is undone, and only when it cannot be used.
    EXPECT_EQ(sink.unlocks, c.grant && !c.usable ? 1 : 0);
    // A refused level leaves nothing to write through.
    EXPECT_EQ(lock.bits, c.usable ? memory : nullptr);
    // The granted pitch must come back unchanged, such as 131 for PitchOdd, and not rounded to the
    // 128 bytes the row needs.
    EXPECT_EQ(lock.pitch, c.usable ? c.pitch : 0);
}

// 127 bytes cannot hold 64 texels and 128 just can. Zero and negative pitches fail the same rule,
// while an odd or a much wider pitch is accepted.
INSTANTIATE_TEST_SUITE_P(Table, LockRule,
                         ::testing::Values(LockCase{"Refused", false, true, 128, false},
                                           LockCase{"NoBits", true, false, 128, false},
                                           LockCase{"PitchOneShort", true, true, 127, false},
                                           LockCase{"PitchZero", true, true, 0, false},
                                           LockCase{"PitchNegative", true, true, -128, false},
                                           LockCase{"PitchExact", true, true, 128, true},
                                           LockCase{"PitchOdd", true, true, 131, true},
                                           LockCase{"PitchWide", true, true, 4096, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MemoryImage, EightPackedLevelsThatDoNotOverlap) {
    MemoryImage image;
    EXPECT_EQ(image.levelCount(), kMaxLevels);
    // Each level written through its lock with its own pattern.
    for (unsigned m = 0; m < kMaxLevels; ++m) {
        LevelLock lock;
        ASSERT_TRUE(lockLevel(image, m, m == 0, MemoryImage::side(static_cast<int>(m)), lock));
        // Rows are packed without padding: 256 bytes on level 0, down to 2 bytes on level 7.
        EXPECT_EQ(lock.pitch, 2 * (128 >> m));
        const int side = MemoryImage::side(static_cast<int>(m));
        for (int r = 0; r < side; ++r)
            for (int k = 0; k < side; ++k) {
                // The largest value is 7 * 8000 = 56000, on level 7, so no pattern wraps in 16
                // bits and the comparison below can use plain ints.
                const auto texel = static_cast<std::uint16_t>(m * 8000 + r * 64 + k);
                std::memcpy(lock.bits + r * lock.pitch + 2 * k, &texel, 2);
            }
        image.unlock(m);
    }
    // Reading starts only after all levels are written, so a level that ran into an earlier one
    // shows up as a wrong texel there.
    for (int m = 0; m < static_cast<int>(kMaxLevels); ++m)
        for (int r = 0; r < MemoryImage::side(m); ++r)
            for (int k = 0; k < MemoryImage::side(m); ++k)
                ASSERT_EQ(image.texel(m, r, k), m * 8000 + r * 64 + k) << m << " " << r << " " << k;
    LevelLock beyond;
    // Levels count from 0, so kMaxLevels is the first index past the chain. The image is asked
    // directly here, without lockLevel in between.
    EXPECT_FALSE(image.lock(kMaxLevels, false, beyond));
}

TEST(MemoryImage, CopiesALevelAtTheCallersPitchAndRefusesWhatDoesNotFit) {
    MemoryImage image;
    LevelLock lock;
    ASSERT_TRUE(image.lock(5, false, lock));  // 4 x 4
    // Writing 16 texels in one run relies on the packed pitch of 4 * 2 = 8 bytes, where each row
    // follows the last.
    for (int i = 0; i < 16; ++i) {
        const auto texel = static_cast<std::uint16_t>(0x1000 + i);
        std::memcpy(lock.bits + 2 * i, &texel, 2);
    }
    image.unlock(5);

    // Each row of 11 bytes takes 8 bytes of texels and 3 of padding. The 0xEE filling shows
    // whether the padding was touched.
    std::vector<unsigned char> out(4 * 11, 0xEE);
    ASSERT_TRUE(image.copyLevel(5, out.data(), 11));
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            std::uint16_t texel;
            // Rows 1 and 3 start at the odd offsets 11 and 33, so the texels are copied out
            // bytewise instead of being read through a uint16_t pointer.
            std::memcpy(&texel, out.data() + r * 11 + 2 * k, 2);
            EXPECT_EQ(texel, 0x1000 + r * 4 + k);
        }
        for (int b = 8; b < 11; ++b) EXPECT_EQ(out[static_cast<std::size_t>(r * 11 + b)], 0xEE) << "row " << r;
    }
    const std::vector<unsigned char> before = out;
    // The refusals in turn: a pitch of 7 below the 8 bytes a row needs, a level past the end, a
    // negative level and a null destination. The buffer must be unchanged after all of them.
    EXPECT_FALSE(image.copyLevel(5, out.data(), 7));
    EXPECT_FALSE(image.copyLevel(8, out.data(), 512));
    EXPECT_FALSE(image.copyLevel(-1, out.data(), 512));
    EXPECT_FALSE(image.copyLevel(0, nullptr, 512));
    EXPECT_EQ(out, before);
}

TEST(Direct3DTexture, CreatesTheDescriptionAndForwardsEachCall) {
    using Kind = MemoryDevice::CallKind;
    MemoryDevice device;
    IDirect3DTexture9* texture = createNoiseTexture(device.device());
    ASSERT_NE(texture, nullptr);
    // This refers into the device's call list, so it must not be used after clearCalls() below.
    const MemoryDevice::CreateArgs& made = device.calls().at(0).create;
    EXPECT_EQ(made.width, 128u);
    EXPECT_EQ(made.height, 128u);
    // In Direct3D a level count of 0 asks for the full chain, which for 128 x 128 is the 8 levels
    // reported further down.
    EXPECT_EQ(made.levels, 0u);
    EXPECT_EQ(made.usage, static_cast<DWORD>(D3DUSAGE_DYNAMIC));
    EXPECT_EQ(made.format, static_cast<std::uint32_t>(D3DFMT_L16));
    EXPECT_EQ(made.pool, static_cast<std::uint32_t>(D3DPOOL_DEFAULT));
    EXPECT_FALSE(made.sharedHandle);

    device.clearCalls();
    Direct3DTextureSink sink(texture);
    LevelLock lock;
    ASSERT_TRUE(sink.lock(0, true, lock));
    // The pitch is the device's own figure for texture 0, level 0, passed through by the sink.
    EXPECT_EQ(lock.pitch, device.pitch(0, 0));
    sink.unlock(0);
    EXPECT_EQ(sink.levelCount(), 8u);
    ASSERT_TRUE(sink.lock(3, false, lock));
    sink.unlock(3);
    const std::vector<MemoryDevice::Call>& calls = device.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::LockRect);
    EXPECT_EQ(calls[0].flags, static_cast<DWORD>(D3DLOCK_DISCARD));
    EXPECT_TRUE(calls[0].wholeLevel);
    EXPECT_EQ(calls[1].kind, Kind::UnlockRect);
    EXPECT_EQ(calls[2].kind, Kind::GetLevelCount);
    EXPECT_EQ(calls[3].kind, Kind::LockRect);
    EXPECT_EQ(calls[3].level, 3u);
    // Only the first lock passed true for discard, so the second must carry no flags at all.
    EXPECT_EQ(calls[3].flags, 0u);
    EXPECT_EQ(calls[4].kind, Kind::UnlockRect);

    // Every creation from here on is refused, and the result must be null, not a stale pointer.
    // The first texture is unaffected and is still released below.
    device.refuseCreate = [](int) { return true; };
    EXPECT_EQ(createNoiseTexture(device.device()), nullptr);
    texture->Release();
    EXPECT_TRUE(device.violations().empty());
}

}  // namespace
}  // namespace swell
