// The millisecond clock that drives the animation.
//
// Every reading goes through readClockMs(), so tests and tools can drive time
// by hand. The system source is winmm's timeGetTime on Windows and a steady
// clock cut to 32 bits elsewhere; both wrap after 2^32 ms.
#pragma once

#include <cstdint>

namespace swell {

using ClockSource = std::uint32_t (*)();

// The current reading of the installed source.
std::uint32_t readClockMs();

// The system's own millisecond clock.
std::uint32_t systemClockMs();

// Installs a source (null restores the system clock) and returns the previous one.
ClockSource setClockSource(ClockSource source);

}  // namespace swell
