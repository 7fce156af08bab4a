// The instruction-set level of the per-cell work of the animation and the
// texture fill.
//
// Every level gives the same bits as Plain, the cell-by-cell reference. At the
// first use the best level this build holds and this processor runs is chosen;
// tests and benchmarks may force another one.
#pragma once

#include <span>

namespace swell {

enum class SimdLevel : int {
    Plain = 0,  // the reference paths, no vector code
    Sse2 = 1,   // the baseline of both builds (the 32-bit DLL assumes SSE2)
    Sse41 = 2,  // 32-bit multiplies in one instruction
    Avx2 = 3,   // eight lanes
    Wasm128 = 4,  // WebAssembly SIMD128's own instructions (the wasm build only)
};

// The levels this build holds and this processor runs, Plain first, best last.
std::span<const SimdLevel> availableSimdLevels();

// The level in use.
SimdLevel simdLevel();

// Uses `level` from now on; returns false and changes nothing when it is not
// available.
bool setSimdLevel(SimdLevel level);

// "plain", "sse2", "sse4.1", "avx2" or "wasm128".
const char* simdLevelName(SimdLevel level);

}  // namespace swell
