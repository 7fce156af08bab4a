// The instruction-set level of the per-cell work of the animation and the
// texture fill.
//
// Every level gives the same bits as Plain, the cell-by-cell reference. At the
// first use the best level this build holds and this processor runs is chosen;
// tests and benchmarks may force another one.
#pragma once

#include <span>

#include "noise/simd_level_list.h"

namespace swell {

// Plain: the reference paths, no vector code; Sse2: the baseline of the x86
// builds (the 32-bit DLL assumes SSE2); Sse41: 32-bit multiplies in one
// instruction; Avx2: eight lanes; Wasm128: WebAssembly SIMD128's own
// instructions (the wasm build only); Neon: 64-bit ARM's Advanced SIMD (the
// ARM build only). (noise/simd_level_list.h lists them.)
enum class SimdLevel : int {
#define SWELL_SIMD_ENUMERATOR(id, value, name, table, flag, held, check) id = value,
    SWELL_SIMD_LEVELS(SWELL_SIMD_ENUMERATOR)
#undef SWELL_SIMD_ENUMERATOR
};

// How many levels the list names, held by this build or not.
inline constexpr int kSimdLevelCount = 0
#define SWELL_SIMD_COUNTED(id, value, name, table, flag, held, check) +1
    SWELL_SIMD_LEVELS(SWELL_SIMD_COUNTED)
#undef SWELL_SIMD_COUNTED
    ;

// The levels this build holds and this processor runs, Plain first, best last.
std::span<const SimdLevel> availableSimdLevels();

// The level in use.
SimdLevel simdLevel();

// Uses `level` from now on; returns false and changes nothing when it is not
// available.
bool setSimdLevel(SimdLevel level);

// "plain", "sse2", "sse4.1", "avx2", "wasm128" or "neon".
const char* simdLevelName(SimdLevel level);

}  // namespace swell
