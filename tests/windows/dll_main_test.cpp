// The library's DllMain, linked into a test program: it agrees to every
// notification the loader sends and does nothing else.
#include <windows.h>

#include <gtest/gtest.h>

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

}  // namespace
