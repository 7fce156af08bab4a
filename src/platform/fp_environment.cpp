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

FpEnvironmentGuard::FpEnvironmentGuard() {
    // FNSTENV stores the whole x87 environment and then masks every x87
    // exception, so nothing the host left pending can fire before the
    // plug-in's own control word is in place.
    asm volatile("fnstenv %0" : "=m"(x87_));
    mxcsr_ = readMxcsr();
    writeX87Control(kComputeX87Control);
    writeMxcsr(kComputeMxcsr);
}

FpEnvironmentGuard::~FpEnvironmentGuard() {
    writeMxcsr(mxcsr_);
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
