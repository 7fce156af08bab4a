// A millisecond clock driven by hand, installed for the lifetime of the object.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace swell::test {

class ManualClock {
public:
    explicit ManualClock(std::uint32_t start = 0) : previous_(setClockSource(&read)) { now_ = start; }
    ~ManualClock() { setClockSource(previous_); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void set(std::uint32_t ms) { now_ = ms; }
    void advance(std::uint32_t ms) { now_ += ms; }
    std::uint32_t now() const { return now_; }

private:
    static std::uint32_t read() { return now_; }
    static inline std::uint32_t now_ = 0;
    ClockSource previous_;
};

}  // namespace swell::test
