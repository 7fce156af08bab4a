// The L16 texel of a height, the one rule that the plain fill and the vector
// kernels both follow. This header defines constants only, so the kernel
// files, each compiled for its own instruction set, may include it.
#pragma once

#include <cstdint>

namespace swell {

// A texel is the low 16 bits of a height plus 0x8000.
constexpr std::uint32_t kTexelBias = 0x8000;

}  // namespace swell
