// swell.dll in a host that reloads plug-ins and in one that has used up its
// thread-local storage.
//
// An editor loads and unloads its plug-ins between play sessions, thousands
// of times in a long session. Each load and unload of swell.dll, with or
// without textures alive at the unload, must give back every thread-local
// storage slot and every byte of memory it took: the count of free slots
// never moves, and after the first twenty cycles (the one-time costs of the
// host's heaps growing to the size a cycle needs) the process's committed
// private memory stays within one heap growth step of where it was.
//
// A host whose slots are all taken must survive loading the DLL: the load
// either fails with a reason (GetLastError) or the DLL works, with the same
// texels as in a host with slots to spare.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/engine_host.h"
#include "support/memory_device.h"

namespace {

using swell::MemoryDevice;
using swell::host::EngineBlock;
using swell::host::PluginLibrary;
using swell::host::ScriptedClock;

// The slots TlsAlloc still hands out, found by taking them all and giving
// them back.
class SlotHoard {
public:
    SlotHoard() { taken_.reserve(4096); }
    ~SlotHoard() { giveBack(); }
    int takeAll() {
        for (DWORD index; (index = TlsAlloc()) != TLS_OUT_OF_INDEXES;) taken_.push_back(index);
        return static_cast<int>(taken_.size());
    }
    void giveBack() {
        for (DWORD index : taken_) TlsFree(index);
        taken_.clear();
    }

private:
    std::vector<DWORD> taken_;
};

int freeTlsSlots() {
    SlotHoard hoard;
    return hoard.takeAll();
}

// Committed private memory of the process: the heaps, the stacks and every
// other private allocation, summed over the address space.
std::uint64_t privateBytes() {
    std::uint64_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (auto* address = static_cast<unsigned char*>(nullptr);
         VirtualQuery(address, &info, sizeof info) == sizeof info;
         address = static_cast<unsigned char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        if (static_cast<unsigned char*>(info.BaseAddress) + info.RegionSize < address) break;  // wrapped
    }
    return total;
}

constexpr std::uint32_t kStartClock = 5000;
constexpr int kUpdates = 3;

// One plug-in session: load, bind, and with `textures` make the generator
// and its textures on `device` and animate them a few frames, refilling a
// displaced grid each frame; unload with the textures and the grid still
// alive, as an editor stops a play session. Returns the
// load's failure or an empty string.
std::string session(MemoryDevice* device, std::vector<std::uint16_t>* texels = nullptr) {
    PluginLibrary library;
    std::string error;
    if (!library.load(error)) return error;
    if (!swell::host::redirectImport(library.module, "winmm.dll", "timeGetTime",
                                     reinterpret_cast<const void*>(&ScriptedClock::timeGetTimeForDll), error)) {
        library.unload();
        return error;
    }
    EngineBlock::device = device != nullptr ? device->device() : nullptr;
    EngineBlock block;
    EngineBlock::namesAsked.clear();  // the resolver notes every name, which would grow the host
    if (library.bind(block.bytes) != SWELL_BINDING_RESULT) error = "A6_DLLAPI refused the engine block";
    if (device != nullptr) {
        ScriptedClock::now = kStartClock;
        library.deviceInit();
        library.init(128, 0, 8, 0.7f, 2.0f, 1.25f);
        static std::vector<unsigned char> vertices(65 * 65 * 32);
        for (int f = 0; f < kUpdates; ++f) {
            ScriptedClock::now += 17;
            library.update();
            library.grid(65, 65, -20.0f, -20.0f, 0.625f, vertices.data(), 32);
        }
        if (device->liveCount() != 2) error = "Noiseinit made " + std::to_string(device->liveCount()) + " textures";
        if (texels != nullptr && device->textureCount() > 0) {
            texels->clear();
            for (int row = 0; row < 128; ++row)
                for (int column = 0; column < 128; ++column) texels->push_back(device->texel(0, 0, row, column));
        }
    }
    library.unload();
    if (device != nullptr && device->liveCount() != 0)
        error = "FreeLibrary left " + std::to_string(device->liveCount()) + " textures alive";
    return error;
}

struct Schedule {
    const char* name;
    bool liveTextures;  // textures alive at every unload
};
void PrintTo(const Schedule& schedule, std::ostream* out) { *out << schedule.name; }

// The DLL's system imports stay loaded in the host, as in an engine that
// uses them itself. Otherwise the first load brings winmm.dll and what it
// needs in for good: a thread-local storage slot and their memory, which
// are the system's, not the DLL's.
class SystemImportsLoaded : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_NE(LoadLibraryW(L"winmm.dll"), nullptr); }
};
const auto* const g_systemImports = ::testing::AddGlobalTestEnvironment(new SystemImportsLoaded);

class ReloadCycles : public ::testing::TestWithParam<Schedule> {};

// The first cycles may grow the heaps a cycle uses to their working size;
// after them nothing may grow. The allowance for private memory is one step
// of a heap's growth (64 KiB), not a per-cycle cost: a leak of 40 bytes a
// cycle exceeds it within the run (the 19 KB the runtime's exception pool
// cost at every unload exceeded it at the fourth cycle).
constexpr int kCycles = 2000;
constexpr int kWarmUpCycles = 20;
constexpr std::uint64_t kPrivateAllowance = 64 * 1024;

TEST_P(ReloadCycles, LeaveFreeSlotsAndPrivateMemoryFlat) {
    const Schedule& schedule = GetParam();
    auto cycle = [&](int n) {
        MemoryDevice device;
        device.recordCalls = false;
        const std::string error = session(schedule.liveTextures ? &device : nullptr);
        EXPECT_EQ(error, "") << "cycle " << n;
        EXPECT_TRUE(device.violations().empty()) << "cycle " << n;
        return error.empty();
    };
    const int slotsBefore = freeTlsSlots();
    for (int n = 0; n < kWarmUpCycles; ++n) ASSERT_TRUE(cycle(n));
    const int slots = freeTlsSlots();
    const std::uint64_t bytes = privateBytes();
    EXPECT_EQ(slots, slotsBefore) << "the first cycles took thread-local storage slots";
    std::uint64_t highest = bytes;
    for (int n = kWarmUpCycles; n < kCycles; ++n) {
        ASSERT_TRUE(cycle(n));
        if ((n + 1) % 250 == 0) {
            ASSERT_EQ(freeTlsSlots(), slots) << "after " << n + 1 << " cycles";
            const std::uint64_t now = privateBytes();
            if (now > highest) highest = now;
            ASSERT_LE(now, bytes + kPrivateAllowance) << "after " << n + 1 << " cycles (" << bytes
                                                      << " bytes after the first " << kWarmUpCycles << ")";
        }
    }
    std::printf("%s: %d free TLS slots throughout; private bytes %llu after %d cycles, at most %llu after %d\n",
                schedule.name, slots, static_cast<unsigned long long>(bytes), kWarmUpCycles,
                static_cast<unsigned long long>(highest), kCycles);
}

INSTANTIATE_TEST_SUITE_P(Schedules, ReloadCycles,
                         ::testing::Values(Schedule{"no textures", false}, Schedule{"live textures", true}),
                         [](const auto& p) { return p.param.liveTextures ? "LiveTextures" : "NoTextures"; });

TEST(NoFreeTlsSlot, LoadFailsCleanlyOrTheDllWorks) {
    std::vector<std::uint16_t> expected;
    {
        MemoryDevice device;
        ASSERT_EQ(session(&device, &expected), "");
    }
    std::vector<std::uint16_t> texels;
    std::string error;
    MemoryDevice device;
    {
        SlotHoard hoard;
        ASSERT_GT(hoard.takeAll(), 0);
        ASSERT_EQ(TlsAlloc(), TLS_OUT_OF_INDEXES);
        SetLastError(0);
        error = session(&device, &texels);  // the process must outlive this
    }
    if (!error.empty()) {
        // The reason is GetLastError's, read right after LoadLibrary.
        EXPECT_EQ(error.find("(error 0)"), std::string::npos) << "the load failed without a reason: " << error;
        std::printf("with no free slot the load failed: %s\n", error.c_str());
    } else {
        EXPECT_EQ(texels, expected) << "the DLL without a free slot gave other texels";
        std::printf("with no free slot the DLL loaded and gave the usual texels\n");
    }
    EXPECT_TRUE(device.violations().empty());
    // And the host goes on loading it once slots are free again.
    MemoryDevice again;
    EXPECT_EQ(session(&again), "");
}

}  // namespace
