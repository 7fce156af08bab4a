// How far the animation's millisecond clock moved between two readings.
#pragma once

#include <cstdint>

namespace swell {

// The clock is a 32-bit millisecond count that wraps about every 49.7 days,
// so the difference of two readings is taken modulo 2^32: a wrap of the count
// is a step forward like any other. A difference of 2^31 ms (24.8 days) or
// more is not read as a long gap but as the clock having gone back (a game's
// own clock reset, a level timer restarted): such a reading advances nothing.
constexpr std::uint32_t kClockWentBack = 0x80000000u;

// The forward step from reading `last` to reading `now` in milliseconds, or
// false when the clock went back.
inline bool clockStepForward(std::uint32_t last, std::uint32_t now, std::uint32_t& stepMs) {
    stepMs = now - last;
    return stepMs < kClockWentBack;
}

}  // namespace swell
