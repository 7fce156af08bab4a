// The steady clock of the scripted runs, the same in swell-preview and the
// viewer's scripted mode: construction reads 0 ms and update k (k = 1, 2, ...)
// reads floor(k * 1000 / fps) ms, taken modulo 2^32 like the real counter.
#pragma once

#include <cmath>
#include <cstdint>

namespace swell {

inline std::uint32_t updateTimeMs(std::int64_t k, float fps) {
    const double ms = std::floor(static_cast<double>(k) * 1000.0 / static_cast<double>(fps));
    if (!std::isfinite(ms) || ms < 0.0) return 0;
    return static_cast<std::uint32_t>(std::fmod(ms, 4294967296.0));
}

}  // namespace swell
