// DllMain agrees to every notification the loader sends: swell.dll loads,
// sees threads come and go, unloads and loads again, and the DllMain it holds
// answers TRUE to each reason code. On an unload by FreeLibrary (not at
// process exit) it releases the textures that are still alive and frees what
// Noiseinit made; that part is checked on the library's DllMain linked into
// this program with the plug-in's module state.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "plugin/module_state.h"
#include "support/memory_device.h"
#include "support/plugin_seams.h"
#include "swell.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

TEST(DllMain, TheLoaderAttachesAndDetachesSwellDll) {
    for (int round = 0; round < 2; ++round) {
        // A DllMain that refused the process attach would fail the load.
        HMODULE dll = LoadLibraryW(L"swell.dll");
        ASSERT_NE(dll, nullptr) << "round " << round << ", error " << GetLastError();
        std::thread([] {}).join();  // a thread attach and a thread detach
        EXPECT_NE(GetProcAddress(dll, "NoiseUpdate"), nullptr);
        EXPECT_TRUE(FreeLibrary(dll));
    }
}

TEST(DllMain, AnswersTrueToEveryReason) {
    // The loader ignores the answer to all but the process attach, so the
    // others are asked directly.
    for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
        EXPECT_EQ(DllMain(GetModuleHandleW(nullptr), reason, nullptr), TRUE) << "reason " << reason;
}

TEST(DllMainUnload, FreeLibraryReleasesAndFreesEverythingProcessExitTouchesNothing) {
    for (const bool processExit : {false, true}) {
        swell::test::resetModuleState();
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
        swell::test::resetModuleState();
        EXPECT_EQ(device.liveCount(), 0);
        EXPECT_TRUE(device.violations().empty());
    }
}

}  // namespace
