// DllMain agrees to every notification the loader sends and does nothing
// else: swell.dll loads, sees threads come and go, unloads and loads again,
// and the DllMain it holds answers TRUE to each reason code.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
