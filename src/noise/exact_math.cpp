// Correctly rounded sine and whole power for the noise (see exact_math.h).
//
// The power is exact by construction: a float is m 2^e with an integer m of
// at most 24 bits, so base^n = m^n 2^(ne) with m^n an integer of at most
// 24 n bits, computed exactly in 32-bit limbs and rounded once. The run of
// powers the amplitudes take is first computed in double-double on the
// mantissa alone (relative error below 2^-98 after 63 steps), and each power
// whose rounding that cannot prove, or that leaves the normal range, is taken
// the exact way.
//
// The sine has two paths. The fast one reduces x by the nearest multiple
// j pi/1024 (pi/1024 held in three parts, about 137 bits), so that
// |r| <= pi/2048, and evaluates sin(j pi/1024) cos r + cos(j pi/1024) sin r in
// double-double arithmetic from a table of the sines and cosines of j pi/1024.
// Its relative error stays below 2^-68 (the largest part is the rounding of
// the short polynomial tails, about 2^-70.4 of sin(j pi/1024), which is at
// most twice the result; the largest error measured is 2^-70.3). It takes 2^-67
// as its bound: when the result lies farther than that from every rounding
// boundary (the midpoints between doubles), its rounding is the correct one.
// About one argument in 20000 fails that test and goes to the accurate
// path, a Taylor series in 256-bit fixed point whose absolute error stays
// below 2^-248, a relative error below 2^-195 even next to pi and 2 pi: it
// could round wrongly only a sine within 2^-142 ulp of a midpoint. The
// closest that exact_math_test's search finds lies 2^-32 ulp away, and with
// about 2^62 doubles in the range the closest of all is to be expected near
// 2^-62 ulp.
//
// Only the four double operations, in the order written, and integer
// arithmetic: with -ffp-contract=off every compiler and target gives the
// same bits.
#include "noise/exact_math.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "noise/exact_math_fast.h"
#include "noise/exact_math_table.h"

namespace swell {

using namespace exact_math_fast;

namespace {

constexpr double kPowerBound = 0x1p-90;

// Sign-magnitude fixed point for the accurate sine: 8 limbs of fraction and
// one of integer part, in two's complement when summed.
constexpr int kFixedLimbs = 9;
constexpr int kFractionBits = 256;

// t = floor(t * mantissa / 2^shift) for a 53-bit mantissa and shift >= 32.
void mulShiftRight(std::uint32_t (&t)[kFixedLimbs], std::uint64_t mantissa, int shift) {
    constexpr int kWide = kFixedLimbs + 2;
    std::uint32_t wide[kWide] = {};
    const std::uint64_t m0 = mantissa & 0xffffffffu, m1 = mantissa >> 32;
    for (int i = 0; i < kFixedLimbs; ++i) {
        std::uint64_t carry = 0;
        for (int k = 0; k < 2; ++k) {
            const std::uint64_t p = static_cast<std::uint64_t>(t[i]) * (k == 0 ? m0 : m1) + wide[i + k] + carry;
            wide[i + k] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        for (int k = i + 2; carry != 0 && k < kWide; ++k) {
            const std::uint64_t s = static_cast<std::uint64_t>(wide[k]) + carry;
            wide[k] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
        }
    }
    const int limbShift = shift / 32, bitShift = shift % 32;
    for (int i = 0; i < kFixedLimbs; ++i) {
        const int src = i + limbShift;
        std::uint64_t v = src < kWide ? wide[src] : 0u;
        if (src + 1 < kWide) v |= static_cast<std::uint64_t>(wide[src + 1]) << 32;
        t[i] = static_cast<std::uint32_t>(v >> bitShift);
    }
}

// t = floor(t / d) for 0 < d < 2^32.
void divideBy(std::uint32_t (&t)[kFixedLimbs], std::uint32_t d) {
    std::uint64_t rest = 0;
    for (int i = kFixedLimbs - 1; i >= 0; --i) {
        const std::uint64_t v = (rest << 32) | t[i];
        t[i] = static_cast<std::uint32_t>(v / d);
        rest = v % d;
    }
}

void addTo(std::uint32_t (&sum)[kFixedLimbs], const std::uint32_t (&t)[kFixedLimbs], bool subtract) {
    std::uint64_t carry = subtract ? 1 : 0;
    for (int i = 0; i < kFixedLimbs; ++i) {
        const std::uint64_t v = static_cast<std::uint64_t>(sum[i]) + (subtract ? ~t[i] : t[i]) + carry;
        sum[i] = static_cast<std::uint32_t>(v);
        carry = v >> 32;
    }
}

bool isZero(const std::uint32_t (&t)[kFixedLimbs]) {
    for (std::uint32_t v : t)
        if (v != 0) return false;
    return true;
}

// True when any bit below bit n of the limbs is set.
bool anyBitBelow(const std::uint32_t* limbs, int count, int n) {
    const int full = n / 32;
    for (int i = 0; i < full && i < count; ++i)
        if (limbs[i] != 0) return true;
    return full < count && n % 32 != 0 && (limbs[full] & ((1u << (n % 32)) - 1u)) != 0;
}

// Largest number of 32-bit limbs m^n takes: 24 kMaxWholePower bits.
constexpr int kPowerLimbs = (24 * kMaxWholePower + 31) / 32;

}  // namespace

namespace exact_math_detail {

double roundToDouble(const std::uint32_t* limbs, int count, int scale, bool negative) {
    const std::uint64_t sign = negative ? kSignBit : 0;
    int top = count - 1;
    while (top >= 0 && limbs[top] == 0) --top;
    if (top < 0) return fromBits(sign);
    int highBit = top * 32 + 31;
    while ((limbs[top] >> (highBit % 32)) == 0) --highBit;
    if (highBit + scale > 1023) return fromBits(sign | kInfinityBits);

    // The lowest bit kept: 53 bits in all, or fewer where the result falls
    // into the subnormals, whose last bit is 2^-1074.
    int low = highBit - 52;
    if (low < -1074 - scale) low = -1074 - scale;
    auto bit = [&](int i) -> std::uint64_t { return (limbs[i / 32] >> (i % 32)) & 1u; };
    std::uint64_t q = 0;
    for (int i = highBit; i >= low && i >= 0; --i) q = (q << 1) | bit(i);
    if (low < 0) {
        q <<= -low;
    } else if (low > 0 && low - 1 <= highBit && bit(low - 1) != 0 &&
               ((q & 1u) != 0 || anyBitBelow(limbs, count, low - 1))) {
        ++q;  // above the midpoint, or on it with an odd last bit
    }
    // q 2^(low + scale), with q below 2^53 or exactly 2^53 after a carry; the
    // exponent field and the mantissa add up so that a carry lands right.
    const std::uint64_t magnitude = (static_cast<std::uint64_t>(low + scale + 1074) << 52) + q;
    return fromBits(sign | (magnitude >= kInfinityBits ? kInfinityBits : magnitude));
}

bool sinDoubleDouble(double x, double& h, double& l) { return sinSum(x, h, l); }

bool sinFastPath(double x, double& result) {
    if (!(std::fabs(x) >= kSinSmall && std::fabs(x) <= kExactSinLimit)) return false;
    double h, l;
    if (!sinSum(x, h, l) || !roundsToHead(h, l, kFastPathBound)) return false;
    result = h;
    return true;
}

double sinAccurate(double x) {
    const bool negative = x < 0.0;
    const double ax = negative ? -x : x;
    if (ax < kSinSmall) return x;

    // ax = mantissa 2^exponent exactly, and in fixed point mantissa shifted
    // left by exponent + 256 (at least 178, as ax >= 2^-26).
    const std::uint64_t b = bitsOf(ax);
    const std::uint64_t mantissa = (b & kMantissaMask) | (1ull << 52);
    const int exponent = static_cast<int>(b >> 52) - 1075;
    std::uint32_t term[kFixedLimbs] = {};
    const int shift = exponent + kFractionBits;
    for (int i = 0; i < 53; ++i)
        if ((mantissa >> i) & 1u) term[(i + shift) / 32] |= 1u << ((i + shift) % 32);

    // sin x = x - x^3/3! + x^5/5! - ..., each term from the one before; the
    // terms are floored, so each step loses less than 3 units of 2^-256.
    std::uint32_t sum[kFixedLimbs];
    std::memcpy(sum, term, sizeof sum);
    for (std::uint32_t n = 1; !isZero(term); ++n) {
        mulShiftRight(term, mantissa, -exponent);
        mulShiftRight(term, mantissa, -exponent);
        divideBy(term, (2 * n) * (2 * n + 1));
        addTo(sum, term, n % 2 == 1);
    }
    const bool sumNegative = (sum[kFixedLimbs - 1] >> 31) != 0;
    if (sumNegative) {
        std::uint32_t magnitude[kFixedLimbs] = {};
        addTo(magnitude, sum, true);  // 0 - sum
        std::memcpy(sum, magnitude, sizeof sum);
    }
    return roundToDouble(sum, kFixedLimbs, -kFractionBits, negative != sumNegative);
}

}  // namespace exact_math_detail

double exact_math_detail::sinOutsideFastPath(double x) {
    const double ax = std::fabs(x);
    if (ax >= kSinSmall && ax <= kExactSinLimit) return sinAccurate(x);
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (ax < kSinSmall) return x;  // sin x = x to within a quarter ulp
    const double r = exactFmod(ax, kExactSinLimit);
    return exactSin(x < 0.0 ? -r : r);
}

double exactWholePower(float base, int n) {
    if (n < 0 || n > kMaxWholePower) return std::numeric_limits<double>::quiet_NaN();
    if (n == 0) return 1.0;
    std::uint32_t bits;
    std::memcpy(&bits, &base, sizeof bits);
    const bool negative = (bits >> 31) != 0 && n % 2 == 1;
    const std::uint32_t exponentField = (bits >> 23) & 0xffu, fraction = bits & 0x7fffffu;
    if (exponentField == 0xffu) {
        if (fraction != 0) return static_cast<double>(base);  // NaN
        return fromBits((negative ? kSignBit : 0) | kInfinityBits);
    }
    std::uint32_t m = exponentField == 0 ? fraction : (fraction | 0x800000u);
    int e = exponentField == 0 ? -149 : static_cast<int>(exponentField) - 150;
    if (m == 0) return fromBits(negative ? kSignBit : 0);
    while ((m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    std::uint32_t limbs[kPowerLimbs] = {1};
    int used = 1;
    for (int i = 0; i < n; ++i) {
        std::uint64_t carry = 0;
        for (int k = 0; k < used; ++k) {
            const std::uint64_t p = static_cast<std::uint64_t>(limbs[k]) * m + carry;
            limbs[k] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) limbs[used++] = static_cast<std::uint32_t>(carry);
    }
    return exact_math_detail::roundToDouble(limbs, used, n * e, negative);
}

void exactWholePowers(float base, int count, double* powers) {
    if (count <= 0) return;
    powers[0] = 1.0;
    std::uint32_t bits;
    std::memcpy(&bits, &base, sizeof bits);
    const std::uint32_t exponentField = (bits >> 23) & 0xffu;
    std::uint32_t m = bits & 0x7fffffu;
    if (exponentField == 0xffu || (exponentField == 0 && m == 0)) {
        for (int n = 1; n < count; ++n) powers[n] = exactWholePower(base, n);
        return;
    }
    // |base| = mu 2^k with mu in [1, 2), a double of at most 24 bits.
    int k = static_cast<int>(exponentField) - 127;
    if (exponentField == 0) {
        k = -126;
        while ((m & 0x800000u) == 0) {
            m <<= 1;
            --k;
        }
    }
    const double mu = fromBits((1023ull << 52) | (static_cast<std::uint64_t>(m & 0x7fffffu) << 29));
    const bool negativeBase = (bits >> 31) != 0;
    double h = 1.0, l = 0.0;
    for (int n = 1; n < count; ++n) {
        if (n > kMaxWholePower) {
            powers[n] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        // (h + l) mu: the 26-bit halves of h times the 24-bit mu are exact.
        double hh, hl;
        split(h, hh, hl);
        double s, e;
        twoSum(hh * mu, hl * mu, s, e);
        fastTwoSum(s, e + l * mu, h, l);
        // h 2^(nk), when the rounding is proven and the result stays normal.
        const std::int64_t field = static_cast<std::int64_t>(bitsOf(h) >> 52) + static_cast<std::int64_t>(n) * k;
        if (roundsToHead(h, l, kPowerBound) && field >= 1 && field <= 2046) {
            const std::uint64_t sign = negativeBase && n % 2 == 1 ? kSignBit : 0;
            powers[n] = fromBits(sign | (static_cast<std::uint64_t>(field) << 52) | (bitsOf(h) & kMantissaMask));
        } else {
            powers[n] = exactWholePower(base, n);
        }
    }
}

double exactModf(double x, double* whole) {
    const std::uint64_t b = bitsOf(x);
    const int exponent = static_cast<int>((b >> 52) & 0x7ffu) - 1023;
    if (exponent >= 52) {  // a whole number, an infinity or NaN
        *whole = x;
        return x != x ? x : fromBits(b & kSignBit);
    }
    if (exponent < 0) {
        *whole = fromBits(b & kSignBit);
        return x;
    }
    const std::uint64_t fraction = kMantissaMask >> exponent;
    *whole = fromBits(b & ~fraction);
    if ((b & fraction) == 0) return fromBits(b & kSignBit);
    return x - *whole;  // exact: both have x's sign and exponent
}

double exactFmod(double x, double y) {
    const std::uint64_t bx = bitsOf(x), by = bitsOf(y);
    const std::uint64_t sign = bx & kSignBit;
    std::uint64_t ax = bx & ~kSignBit, ay = by & ~kSignBit;
    if (ax >= kInfinityBits || ay > kInfinityBits || ay == 0) return std::numeric_limits<double>::quiet_NaN();
    if (ax < ay) return x;  // |x| < |y|, or y infinite
    if (ax == ay) return fromBits(sign);

    // |x| = mx 2^(ex - 1075), |y| likewise, mantissas with their leading bit
    // at bit 52 (subnormals shifted up).
    auto unpack = [](std::uint64_t a, int& e) -> std::uint64_t {
        e = static_cast<int>(a >> 52);
        std::uint64_t m = a & kMantissaMask;
        if (e == 0) {
            e = 1;
            while ((m & (1ull << 52)) == 0) {
                m <<= 1;
                --e;
            }
            return m;
        }
        return m | (1ull << 52);
    };
    int ex, ey;
    std::uint64_t mx = unpack(ax, ex);
    const std::uint64_t my = unpack(ay, ey);
    if (my == (1ull << 52)) {
        // y a power of two (the frame cycle): the remainder is the bits of x
        // below y's, the long division's shifts done at once.
        const int d = ex - ey;
        mx = d >= 52 ? 0 : (mx & ((1ull << (52 - d)) - 1u)) << d;
        ex = ey;
        if (mx == 0) return fromBits(sign);
    }
    // Long division one bit at a time; mx stays below 2 my.
    for (; ex > ey; --ex) {
        if (mx >= my) mx -= my;
        mx <<= 1;
    }
    if (mx >= my) mx -= my;
    if (mx == 0) return fromBits(sign);
    while ((mx & (1ull << 52)) == 0) {
        mx <<= 1;
        --ex;
    }
    if (ex > 0) return fromBits(sign | (static_cast<std::uint64_t>(ex) << 52) | (mx & kMantissaMask));
    return fromBits(sign | (mx >> (1 - ex)));  // subnormal: the bits shifted out are zeros
}

}  // namespace swell
