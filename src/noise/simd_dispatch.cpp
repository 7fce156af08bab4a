// The one choice of the kernels: the processor's instruction sets are read
// once (CPUID), the best level is used unless a test or benchmark forces
// another, and the frame driver runs the kernel table of that level.
#include <array>
#include <atomic>

#include "noise/simd_kernels.h"
#include "noise/simd_level.h"

namespace swell {
namespace {

constexpr int kLevelCount = 5;

// A level runs when the processor has its instructions and, for AVX2, the
// operating system also saves the 256-bit registers: __builtin_cpu_supports
// reports "avx2" only after CPUID's OSXSAVE bit and XGETBV's XCR0 show the
// YMM state enabled (libgcc and compiler-rt both test this), so a system that
// leaves AVX off gets a lower level.
bool processorRuns(SimdLevel level) {
    if (level == SimdLevel::Plain) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    switch (level) {
        case SimdLevel::Sse2: return __builtin_cpu_supports("sse2");
        case SimdLevel::Sse41: return __builtin_cpu_supports("sse4.1");
        case SimdLevel::Avx2: return __builtin_cpu_supports("avx2");
        default: return false;
    }
#elif defined(SWELL_SIMD_SSE_TABLES)
    // WebAssembly SIMD128, which every engine that runs this module has (it
    // would not have validated otherwise): the SSE tables and its own run on it.
    return level == SimdLevel::Sse2 || level == SimdLevel::Sse41 || level == SimdLevel::Wasm128;
#else
    return false;
#endif
}

struct Support {
    SimdLevel levels[kLevelCount] = {};
    int count = 0;
};

// The levels of every set the processor may report (bit i: level i runs),
// laid out at compile time, so that finding them needs no lazily guarded
// static: in the posix-thread runtime a guard makes a mutex from the heap on
// first use, and the first use may be a frame.
constexpr int kLevelSets = 1 << kLevelCount;

constexpr std::array<Support, kLevelSets> supportTable() {
    std::array<Support, kLevelSets> table{};
    for (int set = 0; set < kLevelSets; ++set)
        for (int i = 0; i < kLevelCount; ++i)
            if ((set >> i) & 1) table[set].levels[table[set].count++] = static_cast<SimdLevel>(i);
    return table;
}

constexpr std::array<Support, kLevelSets> kSupport = supportTable();

// 0 until the processor has been asked; asking twice gives the same set, and
// the plain path (bit 0) is always in it.
std::atomic<unsigned> g_levelSet{0};

const Support& support() {
    unsigned set = g_levelSet.load(std::memory_order_relaxed);
    if (set == 0) {
        for (int i = 0; i < kLevelCount; ++i)
            if (processorRuns(static_cast<SimdLevel>(i))) set |= 1u << i;
        g_levelSet.store(set, std::memory_order_relaxed);
    }
    return kSupport[set];
}

// -1 until the first use picks the best level.
std::atomic<int> g_level{-1};

SimdLevel currentLevel() {
    int level = g_level.load(std::memory_order_relaxed);
    if (level < 0) {
        const Support& s = support();
        level = static_cast<int>(s.levels[s.count - 1]);
        g_level.store(level, std::memory_order_relaxed);
    }
    return static_cast<SimdLevel>(level);
}

// Null while the plain level runs kPlainKernels itself.
std::atomic<const simd::Kernels*> g_plainForTesting{nullptr};

}  // namespace

std::span<const SimdLevel> availableSimdLevels() {
    const Support& s = support();
    return {s.levels, static_cast<std::size_t>(s.count)};
}

SimdLevel simdLevel() { return currentLevel(); }

bool setSimdLevel(SimdLevel level) {
    for (SimdLevel available : availableSimdLevels()) {
        if (available != level) continue;
        g_level.store(static_cast<int>(level), std::memory_order_relaxed);
        return true;
    }
    return false;
}

const char* simdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Plain: return "plain";
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Sse41: return "sse4.1";
        case SimdLevel::Avx2: return "avx2";
        case SimdLevel::Wasm128: return "wasm128";
    }
    return "unknown";
}

const simd::Kernels& activeKernels() {
    switch (currentLevel()) {
#ifdef SWELL_SIMD_SSE_TABLES
        case SimdLevel::Sse2: return simd::kSse2Kernels;
        case SimdLevel::Sse41: return simd::kSse41Kernels;
#endif
#ifdef SWELL_SIMD_AVX2_TABLE
        case SimdLevel::Avx2: return simd::kAvx2Kernels;
#endif
#ifdef SWELL_SIMD_WASM128_TABLE
        case SimdLevel::Wasm128: return simd::kWasm128Kernels;
#endif
        default: {
            const simd::Kernels* replaced = g_plainForTesting.load(std::memory_order_relaxed);
            return replaced != nullptr ? *replaced : simd::kPlainKernels;
        }
    }
}

void setPlainKernelsForTesting(const simd::Kernels* kernels) {
    g_plainForTesting.store(kernels, std::memory_order_relaxed);
}

}  // namespace swell
