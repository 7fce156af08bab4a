// The library's DllMain, linked into a test program: it agrees to every
// notification the loader sends, and on an unload by FreeLibrary (not at
// process exit) releases the textures that are still alive.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/memory_device.h"
#include "plugin/module_state.h"
#include "swell.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

struct Notification {
    const char* name;
    DWORD reason;
};

class DllMainReasons : public ::testing::TestWithParam<Notification> {};

TEST_P(DllMainReasons, ReturnsTrue) {
    const DWORD reason = GetParam().reason;
    // The loader passes a non-null reserved pointer for static loads and
    // process termination, null otherwise; neither matters.
    int marker = 0;
    EXPECT_EQ(DllMain(GetModuleHandleW(nullptr), reason, nullptr), TRUE);
    EXPECT_EQ(DllMain(GetModuleHandleW(nullptr), reason, &marker), TRUE);
    EXPECT_EQ(DllMain(nullptr, reason, nullptr), TRUE);
    EXPECT_EQ(marker, 0);
}

std::string notificationName(const ::testing::TestParamInfo<Notification>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, DllMainReasons,
                         ::testing::Values(Notification{"ProcessAttach", DLL_PROCESS_ATTACH},
                                           Notification{"ProcessDetach", DLL_PROCESS_DETACH},
                                           Notification{"ThreadAttach", DLL_THREAD_ATTACH},
                                           Notification{"ThreadDetach", DLL_THREAD_DETACH}),
                         notificationName);

TEST(DllMainUnload, FreeLibraryReleasesAndFreesEverythingProcessExitTouchesNothing) {
    for (const bool processExit : {false, true}) {
        swell::testing::resetModuleState();
        swell::MemoryDevice device;
        swell::g_device = device.device();
        Noiseinit(128, 0, 8, 0.5f, 1.0f, 1.5f);
        ASSERT_NE(swell::g_generator, nullptr);
        ASSERT_EQ(device.liveCount(), 2);
        int marker = 0;
        EXPECT_EQ(DllMain(GetModuleHandleW(nullptr), DLL_PROCESS_DETACH, processExit ? &marker : nullptr), TRUE);
        EXPECT_EQ(device.liveCount(), processExit ? 2 : 0);
        EXPECT_EQ(swell::g_generator == nullptr, !processExit);
        EXPECT_EQ(swell::g_parameters == nullptr, !processExit);
        NoiseUpdate();  // harmless either way
        swell::testing::resetModuleState();
        EXPECT_EQ(device.liveCount(), 0);
        EXPECT_TRUE(device.violations().empty());
    }
}

}  // namespace
