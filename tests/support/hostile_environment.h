// A host thread whose floating-point words are set against the plug-in: SSE
// rounds toward zero, flushes to zero, treats denormals as zero and traps on
// invalid operations, division by zero and overflow; the x87 unit rounds
// toward zero in 24-bit precision (as a Direct3D 9 device leaves it) and traps
// on the same three exceptions.
#pragma once

#include <cstdint>

#include "platform/fp_environment.h"

namespace swell::test {

constexpr std::uint32_t kHostileMxcsr = 0x6000 | 0x8000 | 0x0040 | 0x1900;
constexpr std::uint16_t kHostileX87Control = 0x0C00 | 0x0040 | 0x0032;

struct FpWords {
    std::uint32_t mxcsr;
    std::uint16_t x87Control;
    bool operator==(const FpWords&) const = default;
};

#if defined(__i386__) || defined(__x86_64__)

// Whether the processor has floating-point control words a host could set.
inline constexpr bool kHostFpWords = true;

// Runs `call` with the hostile words installed and returns the words found
// right after it; the caller's own words are back before this returns.
template <typename Call>
FpWords underHostileWords(Call&& call) {
    const FpWords own{readMxcsr(), readX87Control()};
    asm volatile("fnclex");  // no stale x87 flag may fire once it is unmasked
    writeX87Control(kHostileX87Control);
    writeMxcsr(kHostileMxcsr);
    call();
    const FpWords after{readMxcsr(), readX87Control()};
    writeMxcsr(own.mxcsr);
    asm volatile("fnclex");
    writeX87Control(own.x87Control);
    return after;
}

#else

// WebAssembly has no floating-point control words: every float operation
// rounds to nearest and none traps, so no host can make the environment
// hostile, and a call "under hostile words" is an ordinary call.
inline constexpr bool kHostFpWords = false;

template <typename Call>
FpWords underHostileWords(Call&& call) {
    call();
    return {};
}

#endif

}  // namespace swell::test
