// The noise's own sine and whole power, correctly rounded: each returns the
// exact value rounded to the nearest double (ties to even), so every compiler,
// C library and target computes the same bits. Both use only integer
// arithmetic and the four IEEE double operations in a fixed order; nothing
// here calls the C library's sin or pow, and nothing uses long double or the
// x87 unit.
#pragma once

#include <cmath>
#include <cstdint>

#include "noise/exact_math_fast.h"

namespace swell {

// Largest argument (in magnitude) for which exactSin is correctly rounded: the
// double nearest 2 pi. The octave blend's angles lie between about -1.05 and
// 3.1415.
constexpr double kExactSinLimit = exact_math_fast::kSinLimit;

// sin(x), correctly rounded for |x| <= kExactSinLimit. Outside that range the
// result is defined by a rule rather than by the true sine: a NaN or an
// infinity gives NaN, and any other x gives exactSin of its exact remainder
// modulo kExactSinLimit (std::fmod, which is exact everywhere), with x's sign.
// That keeps large arguments deterministic, though their period is the double
// nearest 2 pi instead of 2 pi.
inline double exactSin(double x);

// Largest exponent exactWholePower takes.
constexpr int kMaxWholePower = 63;

// base^n for whole n in 0..kMaxWholePower, computed from the float base
// widened to double and correctly rounded to a double, as the C library's
// pow(base, n) is for a correct library: n = 0 gives 1 for every base (NaN
// included); for n > 0 a NaN base gives NaN, +-0 and +-infinity give zero or
// infinity with the sign of base^n, a product beyond the double range gives
// an infinity, and one below it rounds into the subnormals or to zero. An n
// outside 0..kMaxWholePower gives NaN.
double exactWholePower(float base, int n);

// powers[n] = exactWholePower(base, n) for n = 0..count-1 (nothing for a
// count of 0 or below): the same results, found faster as a run.
void exactWholePowers(float base, int count, double* powers);

// The split of x into its whole part (*whole, rounded toward zero) and the
// fraction returned, both with x's sign, and the remainder of x / y with x's
// sign: std::modf and std::fmod, whose results are exact, here in integer
// arithmetic on the bits so that no C library's implementation (some use the
// x87 unit under its control word) takes part. They follow those functions
// for infinities, NaN and a zero y.
double exactModf(double x, double* whole);
double exactFmod(double x, double y);

namespace exact_math_detail {

// The two paths of exactSin, for the tests. sinFastPath computes sin(x) in
// double-double for kSinSmall <= |x| <= kExactSinLimit and returns true with the
// rounded result when its error bound proves the rounding; otherwise it
// returns false. sinAccurate computes sin(x) in 256-bit fixed point for any
// |x| <= kExactSinLimit.
constexpr double kSinSmall = exact_math_fast::kSinSmall;
bool sinFastPath(double x, double& result);
// The fast path's sum h + l before its rounding test; false for the
// arguments it leaves to the accurate path whatever the rounding.
bool sinDoubleDouble(double x, double& h, double& l);
double sinAccurate(double x);

// A value held as the unsigned integer limbs[0] + limbs[1] 2^32 + ... times
// 2^scale, rounded to the nearest double (ties to even), negated when
// `negative`. Results beyond the double range are infinities, those below it
// subnormals or zeros.
double roundToDouble(const std::uint32_t* limbs, int count, int scale, bool negative);

// exactSin for the arguments its inline fast path does not settle.
double sinOutsideFastPath(double x);

}  // namespace exact_math_detail

inline double exactSin(double x) {
    const double ax = std::fabs(x);
    if (ax >= exact_math_fast::kSinSmall && ax <= kExactSinLimit) {
        double h, l;
        if (exact_math_fast::sinSum(x, h, l) && exact_math_fast::roundsToHead(h, l, exact_math_fast::kFastPathBound))
            return h;
    }
    return exact_math_detail::sinOutsideFastPath(x);
}

}  // namespace swell
