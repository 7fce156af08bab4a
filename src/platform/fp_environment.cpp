#include "platform/fp_environment.h"

namespace swell {

#if defined(__i386__) || defined(__x86_64__)

std::uint32_t readMxcsr() {
    std::uint32_t value;
    asm volatile("stmxcsr %0" : "=m"(value));
    return value;
}

void writeMxcsr(std::uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value)); }

std::uint16_t readX87Control() {
    std::uint16_t value;
    asm volatile("fnstcw %0" : "=m"(value));
    return value;
}

void writeX87Control(std::uint16_t value) { asm volatile("fldcw %0" : : "m"(value)); }

namespace {

// The x87 status word's exception summary bit: set while an unmasked
// exception flag is pending.
constexpr std::uint16_t kX87Summary = 0x0080;
// Where the control and status words lie in FNSTENV's block, in 32-bit words
// (each in the low half of its word).
constexpr int kControlWord = 0;
constexpr int kStatusWord = 1;

std::uint16_t readX87Status() {
    std::uint16_t value;
    asm volatile("fnstsw %0" : "=m"(value));
    return value;
}

}  // namespace

// Most hosts leave no x87 exception pending, and most calls (a height query
// is one) raise no x87 flag: then the control word, the status word and the
// MXCSR are all there is to keep, and the whole x87 environment (FNSTENV and
// FLDENV, some 50 ns together, most of a query's cost) is read and written
// only where it must be: when the host left an unmasked exception pending
// (FLDCW would raise it) or when the call changed the x87 status word.
FpEnvironmentGuard::FpEnvironmentGuard() {
    mxcsr_ = readMxcsr();
    status_ = readX87Status();
    wholeEnvironment_ = (status_ & kX87Summary) != 0;
    if (wholeEnvironment_) {
        // FNSTENV stores the whole x87 environment and then masks every x87
        // exception, so nothing the host left pending can fire before the
        // plug-in's own control word is in place.
        asm volatile("fnstenv %0" : "=m"(x87_));
    } else {
        control_ = readX87Control();
    }
    writeX87Control(kComputeX87Control);
    writeMxcsr(kComputeMxcsr);
}

FpEnvironmentGuard::~FpEnvironmentGuard() {
    writeMxcsr(mxcsr_);
    if (!wholeEnvironment_) {
        if (readX87Status() == status_) {
            writeX87Control(control_);
            return;
        }
        // The call raised an x87 flag (or moved a condition code): the
        // environment as it is now, with the host's status and control
        // words put back.
        asm volatile("fnstenv %0" : "=m"(x87_));
        x87_.words[kControlWord] = (x87_.words[kControlWord] & 0xFFFF0000u) | control_;
        x87_.words[kStatusWord] = (x87_.words[kStatusWord] & 0xFFFF0000u) | status_;
    }
    asm volatile("fldenv %0" : : "m"(x87_));
}

#elif defined(__aarch64__)

std::uint64_t readFpcr() {
    std::uint64_t value;
    asm volatile("mrs %0, fpcr" : "=r"(value));
    return value;
}

void writeFpcr(std::uint64_t value) { asm volatile("msr fpcr, %0" : : "r"(value)); }

std::uint64_t readFpsr() {
    std::uint64_t value;
    asm volatile("mrs %0, fpsr" : "=r"(value));
    return value;
}

void writeFpsr(std::uint64_t value) { asm volatile("msr fpsr, %0" : : "r"(value)); }

// The registers are written whole: the C library's fesetenv keeps the bits
// it counts as reserved (default NaN among them) from whatever is in place.
FpEnvironmentGuard::FpEnvironmentGuard() : fpcr_(readFpcr()), fpsr_(readFpsr()) {
    writeFpcr(kComputeFpcr);
    writeFpsr(0);
}

FpEnvironmentGuard::~FpEnvironmentGuard() {
    writeFpsr(fpsr_);
    writeFpcr(fpcr_);
}

#else

FpEnvironmentGuard::FpEnvironmentGuard() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
}

FpEnvironmentGuard::~FpEnvironmentGuard() { std::fesetenv(&saved_); }

#endif

}  // namespace swell
