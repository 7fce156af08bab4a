#include "platform/clock.h"

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#else
#include <chrono>
#endif

namespace swell {
namespace {
ClockSource g_clockSource = nullptr;
}

std::uint32_t systemClockMs() {
#ifdef _WIN32
    // Called through the import table on every reading, so a host can redirect it.
    return timeGetTime();
#else
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
#endif
}

std::uint32_t readClockMs() { return g_clockSource ? g_clockSource() : systemClockMs(); }

ClockSource setClockSource(ClockSource source) {
    ClockSource previous = g_clockSource;
    g_clockSource = source;
    return previous;
}

}  // namespace swell
