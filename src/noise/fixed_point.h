// Integer helpers for the noise arithmetic.
//
// The noise values are signed 32-bit fixed-point numbers whose products and
// sums may wrap. Wrapping is done in unsigned arithmetic so that it is
// defined; shifts right of negative values are arithmetic (C++20).
#pragma once

#include <cstdint>

namespace swell {

constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Shift left on the two's-complement bits; bits past bit 31 are dropped.
constexpr std::int32_t wrapShl(std::int32_t a, int bits) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << bits);
}

// Whether x truncates to a 32-bit integer: above -2^31 - 1 and below 2^31
// (a NaN is not).
constexpr bool truncFitsInt32(double x) { return x > -2147483649.0 && x < 2147483648.0; }

// Truncation toward zero. Values beyond the 32-bit range saturate and NaN
// gives 0, so every input has a defined result; inside the range this is the
// plain conversion.
constexpr std::int32_t truncToInt32(double x) {
    if (truncFitsInt32(x)) return static_cast<std::int32_t>(x);
    if (!(x == x)) return 0;
    return x > 0.0 ? INT32_MAX : INT32_MIN;
}

}  // namespace swell
