// The floating-point environment the plug-in computes in, whatever the host
// process has set.
//
// A game owns its thread's floating-point control words: a debug build may
// unmask exceptions, a Direct3D 9 device created without FPU_PRESERVE puts the
// x87 unit into 24-bit precision, and anyone may change the rounding. The
// noise must give the same bits everywhere and must never trap, so every
// entry point that computes holds an FpEnvironmentGuard for its whole call.
#pragma once

#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__) && !defined(__aarch64__)
#include <cfenv>
#endif

namespace swell {

#if defined(__i386__) || defined(__x86_64__)

// SSE: round to nearest, every exception masked, no flush-to-zero and no
// denormals-are-zero; no exception flag raised.
constexpr std::uint32_t kComputeMxcsr = 0x1F80;
// x87: round to nearest, every exception masked, 64-bit precision. This is the
// state FNINIT gives, which is what the C runtime linked into the plug-in
// resets to (mingw-w64's _fpreset; glibc's default), and what its x87 sin
// and pow are written for.
constexpr std::uint16_t kComputeX87Control = 0x037F;

// The words as the processor holds them now, and setting them. Setting the
// x87 control word leaves its status word alone.
std::uint32_t readMxcsr();
void writeMxcsr(std::uint32_t value);
std::uint16_t readX87Control();
void writeX87Control(std::uint16_t value);

#elif defined(__aarch64__)

// FPCR: round to nearest, no flush-to-zero, no default NaN, IEEE half
// precision, no trap enabled. (The C library's default environment,
// FE_DFL_ENV, resets only the rounding mode, flush-to-zero and the trap
// enables, and leaves default NaN on where a host set it.)
constexpr std::uint64_t kComputeFpcr = 0;

// The control and status registers as the processor holds them now, and
// setting them.
std::uint64_t readFpcr();
void writeFpcr(std::uint64_t value);
std::uint64_t readFpsr();
void writeFpsr(std::uint64_t value);

#endif

// Saves the calling thread's MXCSR and x87 environment (control word, status
// flags and all; on 64-bit ARM, FPCR and FPSR), installs the plug-in's, and on
// destruction restores the saved ones exactly: flags the plug-in raised are
// dropped, the host's own flags come back.
class FpEnvironmentGuard {
public:
    FpEnvironmentGuard();
    ~FpEnvironmentGuard();
    FpEnvironmentGuard(const FpEnvironmentGuard&) = delete;
    FpEnvironmentGuard& operator=(const FpEnvironmentGuard&) = delete;

private:
#if defined(__i386__) || defined(__x86_64__)
    // The 28-byte block FNSTENV writes in 32-bit protected mode.
    struct X87Environment {
        std::uint32_t words[7];
    };
    X87Environment x87_;
    std::uint32_t mxcsr_;
    std::uint16_t control_ = 0;  // the host's x87 control word, unless wholeEnvironment_
    std::uint16_t status_;       // the host's x87 status word
    bool wholeEnvironment_;      // x87_ holds the host's whole x87 environment
#elif defined(__aarch64__)
    std::uint64_t fpcr_;
    std::uint64_t fpsr_;
#else
    std::fenv_t saved_;
#endif
};

}  // namespace swell
