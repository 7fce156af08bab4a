// A host thread whose floating-point words are set against the plug-in: SSE
// rounds toward zero, flushes to zero, treats denormals as zero and traps on
// invalid operations, division by zero and overflow; the x87 unit rounds
// toward zero in 24-bit precision (as a Direct3D 9 device leaves it) and traps
// on the same three exceptions. On 64-bit ARM the one control register, FPCR,
// rounds toward zero, flushes to zero and gives the default NaN.
#pragma once

#include <cstdint>

#include "platform/fp_environment.h"

namespace swell::test {

constexpr std::uint32_t kHostileMxcsr = 0x6000 | 0x8000 | 0x0040 | 0x1900;
constexpr std::uint16_t kHostileX87Control = 0x0C00 | 0x0040 | 0x0032;

#if defined(__i386__) || defined(__x86_64__)

struct FpWords {
    std::uint32_t mxcsr;
    std::uint16_t x87Control;
    bool operator==(const FpWords&) const = default;
};

// Whether the processor has floating-point control words a host could set.
inline constexpr bool kHostFpWords = true;

inline constexpr FpWords kHostileWords{kHostileMxcsr, kHostileX87Control};

inline FpWords currentFpWords() { return {readMxcsr(), readX87Control()}; }

// Runs `call` with the hostile words installed and returns the words found
// right after it; the caller's own words are back before this returns.
template <typename Call>
FpWords underHostileWords(Call&& call) {
    const FpWords own = currentFpWords();
    asm volatile("fnclex");  // no stale x87 flag may fire once it is unmasked
    writeX87Control(kHostileX87Control);
    writeMxcsr(kHostileMxcsr);
    call();
    const FpWords after = currentFpWords();
    writeMxcsr(own.mxcsr);
    asm volatile("fnclex");
    writeX87Control(own.x87Control);
    return after;
}

#elif defined(__aarch64__)

// FPCR's rounding mode (bits 22 and 23: toward zero), flush-to-zero (24) and
// default NaN (25). (Its trap enables are left off: most cores cannot trap.)
constexpr std::uint64_t kHostileFpcr = (3u << 22) | (1u << 24) | (1u << 25);

struct FpWords {
    std::uint64_t fpcr;
    bool operator==(const FpWords&) const = default;
};

inline constexpr bool kHostFpWords = true;

inline constexpr FpWords kHostileWords{kHostileFpcr};

inline FpWords currentFpWords() { return {readFpcr()}; }

template <typename Call>
FpWords underHostileWords(Call&& call) {
    const FpWords own = currentFpWords();
    writeFpcr(kHostileFpcr);
    call();
    const FpWords after = currentFpWords();
    writeFpcr(own.fpcr);
    return after;
}

#else

// WebAssembly has no floating-point control words: every float operation
// rounds to nearest and none traps, so no host can make the environment
// hostile, and a call "under hostile words" is an ordinary call.
struct FpWords {
    bool operator==(const FpWords&) const = default;
};

inline constexpr bool kHostFpWords = false;

inline constexpr FpWords kHostileWords{};

inline FpWords currentFpWords() { return {}; }

template <typename Call>
FpWords underHostileWords(Call&& call) {
    call();
    return {};
}

#endif

}  // namespace swell::test
