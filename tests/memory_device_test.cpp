// The memory device's write checks, which every texture test leans on: a
// write inside a locked level's rows is sound; one between the rows or into a
// guard while locked is reported at the unlock; any write while the level is
// unlocked is reported at the next lock and by violations(). Each case runs at
// an even and at an odd row padding, and without padding.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/memory_device.h"

namespace swell {
namespace {

constexpr UINT kSide = 16;

enum class Where { Row, BetweenRows, GuardBefore, GuardAfter };

struct Case {
    const char* name;
    Where where;
    bool whileLocked;
    const char* reported;  // null: nothing
};

const Case kCases[] = {
    {"row while locked", Where::Row, true, nullptr},
    {"between rows while locked", Where::BetweenRows, true, "written outside its rows"},
    {"guard before while locked", Where::GuardBefore, true, "written outside its rows"},
    {"guard after while locked", Where::GuardAfter, true, "written outside its rows"},
    {"row while unlocked", Where::Row, false, "written while unlocked"},
    {"between rows while unlocked", Where::BetweenRows, false, "written while unlocked"},
    {"guard before while unlocked", Where::GuardBefore, false, "written while unlocked"},
    {"guard after while unlocked", Where::GuardAfter, false, "written while unlocked"},
};

bool mentions(const std::vector<std::string>& found, const char* what) {
    for (const std::string& f : found)
        if (f.find(what) != std::string::npos) return true;
    return false;
}

std::string describe(const std::vector<std::string>& found) {
    std::string all;
    for (const std::string& f : found) all += f + "; ";
    return all;
}

class MemoryDeviceWrites : public ::testing::TestWithParam<int> {};

TEST_P(MemoryDeviceWrites, ReportsExactlyTheStrayWrites) {
    const int padding = GetParam();
    for (const Case& c : kCases) {
        if (c.where == Where::BetweenRows && padding == 0) continue;  // no bytes between the rows
        SCOPED_TRACE(c.name);
        MemoryDevice device;
        device.pitchPadding = padding;
        IDirect3DTexture9* texture = nullptr;
        ASSERT_GE(device.createTexture(kSide, kSide, 1, 0, D3DFMT_L16, D3DPOOL_DEFAULT, &texture, nullptr), 0);
        const int id = device.idOf(texture);
        D3DLOCKED_RECT rect{};
        ASSERT_GE(device.lockRect(id, 0, &rect, nullptr, 0), 0);
        ASSERT_EQ(rect.Pitch, static_cast<INT>(2 * kSide) + padding);
        auto* rows = static_cast<unsigned char*>(rect.pBits);
        ASSERT_EQ(rows, device.levelRows(id, 0));
        // The level's whole memory holds its rows with a guard on either side.
        const auto memory = device.levelMemory(id, 0);
        ASSERT_LT(memory.data(), rows);
        ASSERT_GT(memory.data() + memory.size(), rows + (kSide - 1) * rect.Pitch + 2 * kSide);
        unsigned char* target = nullptr;
        switch (c.where) {
            case Where::Row: target = rows + 3 * rect.Pitch + 5; break;
            case Where::BetweenRows: target = rows + 2 * kSide + rect.Pitch * 2; break;
            case Where::GuardBefore: target = rows - 1; break;
            case Where::GuardAfter: target = const_cast<unsigned char*>(memory.data() + memory.size() - 1); break;
        }
        if (c.whileLocked) {
            *target ^= 0x5A;
            const HRESULT unlocked = device.unlockRect(id, 0);
            EXPECT_GE(unlocked, 0);
        } else {
            ASSERT_GE(device.unlockRect(id, 0), 0);
            EXPECT_TRUE(device.violations().empty()) << describe(device.violations());
            *target ^= 0x5A;  // through a pointer kept from the lock
            EXPECT_EQ(c.reported != nullptr, mentions(device.violations(), "written while unlocked"));
            ASSERT_GE(device.lockRect(id, 0, &rect, nullptr, 0), 0);
            ASSERT_GE(device.unlockRect(id, 0), 0);
        }
        const std::vector<std::string> found = device.violations();
        if (c.reported == nullptr) {
            EXPECT_TRUE(found.empty()) << describe(found);
        } else {
            EXPECT_TRUE(mentions(found, c.reported)) << describe(found);
        }
        texture->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Paddings, MemoryDeviceWrites, ::testing::Values(0, 3, 8));

// A write made after a lock and unlock that skipped the checks goes unseen,
// as the header says; the next checked unlock seals the level again.
TEST(MemoryDeviceWrites, UncheckedUnlockForgetsTheSealUntilTheNextCheckedOne) {
    MemoryDevice device;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_GE(device.createTexture(kSide, kSide, 1, 0, D3DFMT_L16, D3DPOOL_DEFAULT, &texture, nullptr), 0);
    const int id = device.idOf(texture);
    D3DLOCKED_RECT rect{};
    device.checkWrites = false;
    ASSERT_GE(device.lockRect(id, 0, &rect, nullptr, 0), 0);
    ASSERT_GE(device.unlockRect(id, 0), 0);
    auto* rows = static_cast<unsigned char*>(rect.pBits);
    rows[0] ^= 1;
    EXPECT_TRUE(device.violations().empty());
    device.checkWrites = true;
    ASSERT_GE(device.lockRect(id, 0, &rect, nullptr, 0), 0);
    ASSERT_GE(device.unlockRect(id, 0), 0);
    EXPECT_TRUE(device.violations().empty());
    rows[1] ^= 1;
    EXPECT_TRUE(mentions(device.violations(), "written while unlocked"));
    texture->Release();
}

}  // namespace
}  // namespace swell
