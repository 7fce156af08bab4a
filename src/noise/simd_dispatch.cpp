// The one choice of the kernels: the processor's instruction sets are read
// once (CPUID), the best level is used unless a test or benchmark forces
// another, and the frame driver runs the kernel table of that level.
#include <array>
#include <atomic>
#include <string_view>

#if defined(__aarch64__) && defined(__linux__)
#include <sys/auxv.h>
#endif

#include "noise/simd_kernels.h"
#include "noise/simd_level.h"

namespace swell {
namespace simd {
namespace {

// __builtin_cpu_supports reports "avx2" only after CPUID's OSXSAVE bit and
// XGETBV's XCR0 show the YMM state enabled (libgcc and compiler-rt both test
// this), so a system that leaves AVX off gets a lower level.
// On WebAssembly every engine that runs this module has SIMD128 (it would
// not have validated otherwise), so each table the build holds runs.
// On 64-bit ARM, Advanced SIMD belongs to the architecture's baseline, yet
// Linux reports it in the auxiliary vector (HWCAP_ASIMD), and a system that
// does not report it gets the plain level.
#if defined(__x86_64__) || defined(__i386__)
#define SWELL_CPU_SUPPORTS(feature) (__builtin_cpu_init(), __builtin_cpu_supports(feature))
#elif defined(__wasm_simd128__)
#define SWELL_CPU_SUPPORTS(feature) true
#elif defined(__aarch64__)
bool armSupports(std::string_view feature) {
    if (feature != "neon") return false;
#if defined(__linux__)
    return (getauxval(AT_HWCAP) & HWCAP_ASIMD) != 0;
#else
    return true;
#endif
}
#define SWELL_CPU_SUPPORTS(feature) armSupports(feature)
#else
#define SWELL_CPU_SUPPORTS(feature) false
#endif

// A level the build does not hold never runs, whatever the processor has.
#define SWELL_SIMD_CHECK(id, value, name, table, flag, held, check) \
    bool levelRuns##id() { return SWELL_SIMD_IF(held, check, false); }
SWELL_SIMD_LEVELS(SWELL_SIMD_CHECK)
#undef SWELL_SIMD_CHECK

}  // namespace

#define SWELL_SIMD_DESCRIPTOR(id, value, name, table, flag, held, check) \
    {value, name, &levelRuns##id, SWELL_SIMD_IF(held, &table, nullptr), flag},
extern const LevelDescriptor kLevelDescriptors[] = {SWELL_SIMD_LEVELS(SWELL_SIMD_DESCRIPTOR)};
#undef SWELL_SIMD_DESCRIPTOR
extern const int kLevelDescriptorCount = static_cast<int>(std::size(kLevelDescriptors));

}  // namespace simd

namespace {

#define SWELL_SIMD_VALUE(id, value, name, table, flag, held, check) value,
constexpr int kListedValues[] = {SWELL_SIMD_LEVELS(SWELL_SIMD_VALUE)};
#undef SWELL_SIMD_VALUE
constexpr int kLevelCount = static_cast<int>(std::size(kListedValues));

// A level is its index in the list.
constexpr bool listedInOrder() {
    for (int i = 0; i < kLevelCount; ++i)
        if (kListedValues[i] != i) return false;
    return true;
}
static_assert(listedInOrder(), "the levels are listed with values 0, 1, 2, ... in order");

const simd::LevelDescriptor& descriptor(SimdLevel level) { return simd::kLevelDescriptors[static_cast<int>(level)]; }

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
            if (simd::kLevelDescriptors[i].processorRuns()) set |= 1u << i;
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
    const int i = static_cast<int>(level);
    return i >= 0 && i < kLevelCount ? simd::kLevelDescriptors[i].name : "unknown";
}

// The plain level's table, or the one a test put in its place.
const simd::Kernels& activeKernels() {
    const SimdLevel level = currentLevel();
    if (level == SimdLevel::Plain) {
        const simd::Kernels* replaced = g_plainForTesting.load(std::memory_order_relaxed);
        if (replaced != nullptr) return *replaced;
    }
    return *descriptor(level).kernels;
}

void setPlainKernelsForTesting(const simd::Kernels* kernels) {
    g_plainForTesting.store(kernels, std::memory_order_relaxed);
}

}  // namespace swell
