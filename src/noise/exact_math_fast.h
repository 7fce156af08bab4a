// The fast path of exactSin (noise/exact_math.h), inline so that the
// animation's three independent sines per octave can overlap, and the
// double-double helpers that exact_math.cpp shares. See exact_math.cpp for
// the method and its error bound.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "noise/exact_math_table.h"

namespace swell::exact_math_fast {

constexpr double kSinSmall = 0x1p-26;
constexpr double kSinLimit = 0x1.921fb54442d18p+2;

inline std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline double fromBits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

constexpr std::uint64_t kSignBit = 0x8000000000000000ull;
constexpr std::uint64_t kMantissaMask = 0x000fffffffffffffull;
constexpr std::uint64_t kInfinityBits = 0x7ff0000000000000ull;

// Error-free transformations: a + b = s + e and a * b = p + e exactly.
inline void twoSum(double a, double b, double& s, double& e) {
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// As twoSum, for |a| >= |b|.
inline void fastTwoSum(double a, double b, double& s, double& e) {
    s = a + b;
    e = b - (s - a);
}

// Veltkamp's split of a into two halves of 26 bits each.
inline void split(double a, double& hi, double& lo) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

constexpr double kInverseStep = 0x1.45f306dc9c883p+8;  // 1024/pi, nearest double
constexpr double kRoundingShift = 0x1.8p52;  // doubles near it are whole numbers
constexpr double kInverse6 = 1.0 / 6.0;
constexpr double kInverse24 = 1.0 / 24.0;
constexpr double kInverse120 = 1.0 / 120.0;
constexpr double kInverse720 = 1.0 / 720.0;
constexpr double kInverse5040 = 1.0 / 5040.0;
// The sine's fast path's relative error bound.
constexpr double kFastPathBound = 0x1p-67;
// The rounding test: the nearest double to every value within bound |h| of
// h + l (h the nearest double to h + l) is h when |l| plus that stays below
// the distance from h to the midpoints beside it: half an ulp, or a quarter
// below a power of two, whose lower neighbours are closer (taken on both
// sides, so that the test needs no branch on the sign of l). h must be a
// normal number of at least 2^-969.
inline bool roundsToHead(double h, double l, double bound) {
    const std::uint64_t hb = bitsOf(h) & ~kSignBit;
    const double halfUlp = fromBits(((hb >> 52) - 53) << 52);
    const double distance = (hb & kMantissaMask) == 0 ? halfUlp * 0.5 : halfUlp;
    return std::fabs(l) + fromBits(hb) * bound < distance;
}

// sin(x) as h + l, for kSinSmall <= |x| <= kSinLimit (the fast path).
// False, leaving h and l unset, for the few arguments within 2^-38 of a
// nonzero multiple of pi/1024, which the reduction below does not take.
inline bool sinSum(double x, double& h, double& l) {
    const bool negative = x < 0.0;
    const double ax = negative ? -x : x;

    // j, the nearest integer to ax 1024/pi, from the low bits of a sum whose
    // last bit is worth 1. r = ax - j pi/1024 in double-double: j pi/1024's
    // first two parts have 42 bits and j fewer than 12, so their products are
    // exact, and ax - j kStep1 is exact too, the two being within a factor of
    // two of each other. |t| >= 2^-38 exceeds |j kStep2| < 2^-40, which in
    // turn exceeds |j kStep3| and the rounding error e: each sum has its
    // larger part first.
    const double shifted = ax * kInverseStep + kRoundingShift;
    const double dj = shifted - kRoundingShift;
    int j = static_cast<int>(bitsOf(shifted) & 0xfffu);
    const double t = ax - dj * exact_math_table::kStep1;
    if (std::fabs(t) < 0x1p-38 && j != 0) return false;
    double s, e;
    fastTwoSum(t, -(dj * exact_math_table::kStep2), s, e);
    double rh, rl;
    fastTwoSum(s, e - dj * exact_math_table::kStep3, rh, rl);

    // sin(a + r) = S + C r + S (cos r - 1) + C (sin r - r), S and C the sine
    // and cosine of a = j pi/1024 (past pi, minus those of a - pi). C r is
    // exact in its 26-bit parts; the last two terms are below 2^-19 of the
    // result and are taken in double, with rl's share to first order.
    const bool pastPi = j > 1024;
    if (pastPi) j -= 1024;
    const double* entry = exact_math_table::kSinCosTable[j];
    const double sinHi = entry[0], sinLo = entry[1], cosHead = entry[2], cosRest = entry[3];
    double rHead, rTail;
    split(rh, rHead, rTail);
    const double z = rh * rh;
    const double cosMinus1 = z * (-0.5 + z * (kInverse24 - z * kInverse720));
    const double sinMinusR = (rh * z) * (-kInverse6 + z * (kInverse120 - z * kInverse5040));
    const double tail = (sinHi * cosMinus1 + (cosHead + cosRest) * sinMinusR) - (sinHi * rh) * rl;
    // |S| >= sin(pi/1024) exceeds |C rHead| <= pi/2048 but where S is 0.
    double hi, lo;
    fastTwoSum(sinHi, cosHead * rHead, hi, lo);
    lo = lo + (sinLo + (((cosHead * rTail + cosRest * rh) + cosHead * rl) + tail));
    fastTwoSum(hi, lo, h, l);
    if (negative != pastPi) {
        h = -h;
        l = -l;
    }
    return true;
}

}  // namespace swell::exact_math_fast
