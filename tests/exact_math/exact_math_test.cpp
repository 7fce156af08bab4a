// The noise's sine and whole power against GNU MPFR: every result must be
// MPFR's correctly rounded one. The cases: the table the sine is built on, a
// dense sweep and random samples of the domain, the angles the animation
// produces over long runs at several speeds, and the hardest arguments to
// round that a search finds (see HardestCases below); for the power, every
// exponent the amplitudes use over dense runs and random floats, and the
// edges of the double range.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "noise/exact_math.h"
#include "noise/exact_math_table.h"
#include "support/generator_fixture.h"
#include "support/manual_clock.h"

namespace swell {
namespace {

using exact_math_detail::sinAccurate;
using exact_math_detail::sinFastPath;

// An MPFR number of a given precision, freed on scope exit.
struct Big {
    explicit Big(mpfr_prec_t bits = 53) { mpfr_init2(v, bits); }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    mpfr_t v;
};

// IEEE double's exponent range, so that MPFR rounds into the subnormals as a
// double does.
struct DoubleRange {
    DoubleRange() : emin(mpfr_get_emin()), emax(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~DoubleRange() {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    mpfr_exp_t emin, emax;
};

double mpfrSin(double x) {
    Big a, s;
    mpfr_set_d(a.v, x, MPFR_RNDN);
    mpfr_sin(s.v, a.v, MPFR_RNDN);
    return mpfr_get_d(s.v, MPFR_RNDN);
}

double mpfrPow(float base, int n) {
    DoubleRange range;
    Big a, p;
    mpfr_set_flt(a.v, base, MPFR_RNDN);
    const int inexact = mpfr_pow_ui(p.v, a.v, static_cast<unsigned long>(n), MPFR_RNDN);
    mpfr_subnormalize(p.v, inexact, MPFR_RNDN);
    return mpfr_get_d(p.v, MPFR_RNDN);
}

std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double fromBits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

float floatFromBits(std::uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Same bits, or both NaN.
bool sameDouble(double a, double b) { return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b)); }

// Checks exactSin on every argument; reports the first few mismatches.
void expectSinesCorrect(const std::vector<double>& xs, const char* what) {
    int failures = 0;
    for (double x : xs) {
        const double want = mpfrSin(x), got = exactSin(x);
        if (!sameDouble(got, want) && ++failures <= 5)
            ADD_FAILURE() << what << ": sin(" << std::hexfloat << x << ") gave " << got << ", MPFR " << want;
    }
    EXPECT_EQ(failures, 0) << what << ": " << xs.size() << " arguments";
}

// The blend's angles reach from -1.0472 (a negative time's fraction) to
// 3.1415; the correctly rounded range goes on to 2 pi.
constexpr double kBlendLow = -1.0472, kBlendHigh = 3.1416;

TEST(ExactMath, SineTableAndReductionConstantsAreMpfrValues) {
    Big pi(600), step(600), sum(600), t(600), s(600);
    mpfr_const_pi(pi.v, MPFR_RNDN);
    mpfr_div_ui(step.v, pi.v, 1024, MPFR_RNDN);
    mpfr_set_d(sum.v, exact_math_table::kStep1, MPFR_RNDN);
    mpfr_add_d(sum.v, sum.v, exact_math_table::kStep2, MPFR_RNDN);
    mpfr_add_d(sum.v, sum.v, exact_math_table::kStep3, MPFR_RNDN);
    mpfr_sub(t.v, sum.v, step.v, MPFR_RNDN);
    mpfr_div(t.v, t.v, step.v, MPFR_RNDN);
    EXPECT_LT(std::fabs(mpfr_get_d(t.v, MPFR_RNDN)), 0x1p-136) << "pi/1024 in three parts";
    // Products with an index below 2048 must be exact: 42 bits at most.
    for (double part : {exact_math_table::kStep1, exact_math_table::kStep2})
        EXPECT_EQ(bitsOf(part) & 0x7ff, 0u) << std::hexfloat << part;

    for (int j = 0; j <= 1024; ++j) {
        SCOPED_TRACE(j);
        const double* entry = exact_math_table::kSinCosTable[j];
        mpfr_set_ui(t.v, static_cast<unsigned long>(j), MPFR_RNDN);
        mpfr_sinu(s.v, t.v, 2048, MPFR_RNDN);  // sin(j pi/1024), exact at 0 and 1
        const double sinHi = mpfr_get_d(s.v, MPFR_RNDN);
        mpfr_sub_d(s.v, s.v, sinHi, MPFR_RNDN);
        EXPECT_EQ(bitsOf(entry[0]), bitsOf(sinHi));
        EXPECT_EQ(bitsOf(entry[1]), bitsOf(mpfr_get_d(s.v, MPFR_RNDN)));
        // The cosine's head has 26 bits and the rest completes it to the
        // nearest double.
        mpfr_cosu(s.v, t.v, 2048, MPFR_RNDN);
        EXPECT_EQ(bitsOf(entry[2]) & 0x7ffffffull, 0u);
        mpfr_sub_d(s.v, s.v, entry[2], MPFR_RNDN);
        EXPECT_EQ(bitsOf(entry[3]), bitsOf(mpfr_get_d(s.v, MPFR_RNDN)));
        EXPECT_LT(std::fabs(entry[3]), 0x1p-26 * std::fabs(entry[2]) + 0x1p-1000);
    }
}

TEST(ExactMath, SineOfADenseSweepIsCorrectlyRounded) {
    std::vector<double> xs;
    // A grid of 2^-18 over the blend's range...
    for (double x = kBlendLow; x <= kBlendHigh; x += 0x1p-18) xs.push_back(x);
    // ...and runs of 8192 consecutive doubles around points where the
    // reduction or the rounding is delicate: near 0, the table's steps, pi/2,
    // the blend's ends (3.1415 and pi/3 multiples), pi and 2 pi.
    const double centres[] = {0x1p-26, 1e-6, 0.01, 0.5, 1.0, 1.0471975511965976, 1.5707963267948966,
                              2.0943951023931953, 3.0, 3.1415, 3.14159, 3.141592653589793, 4.0,
                              4.71238898038469, 6.283185307179586, 0x1.921fb54442d18p-6};
    for (double c : centres) {
        std::uint64_t b = bitsOf(c) - 4096;
        for (int i = 0; i < 8192 && fromBits(b) <= kExactSinLimit; ++i, ++b) {
            xs.push_back(fromBits(b));
            xs.push_back(-fromBits(b));
        }
    }
    // And 17 doubles around every multiple of pi/1024, where the reduction
    // cancels the most.
    Big pi(200), multiple(200);
    mpfr_const_pi(pi.v, MPFR_RNDN);
    for (unsigned long j = 1; j <= 2048; ++j) {
        mpfr_mul_ui(multiple.v, pi.v, j, MPFR_RNDN);
        mpfr_div_ui(multiple.v, multiple.v, 1024, MPFR_RNDN);
        const std::uint64_t nearest = bitsOf(mpfr_get_d(multiple.v, MPFR_RNDN));
        for (std::uint64_t b = nearest - 8; b <= nearest + 8; ++b)
            if (fromBits(b) <= kExactSinLimit) xs.push_back(fromBits(b));
    }
    expectSinesCorrect(xs, "sweep");
}

TEST(ExactMath, SineOfRandomArgumentsIsCorrectlyRounded) {
    std::mt19937_64 rng(21);
    std::vector<double> xs;
    std::uniform_real_distribution<double> blend(kBlendLow, kBlendHigh), whole(-kExactSinLimit, kExactSinLimit);
    std::uniform_real_distribution<double> logMagnitude(-30.0, std::log2(kExactSinLimit));
    for (int i = 0; i < 1500000; ++i) xs.push_back(blend(rng));
    for (int i = 0; i < 300000; ++i) xs.push_back(whole(rng));
    for (int i = 0; i < 300000; ++i) {
        const double x = std::exp2(logMagnitude(rng));
        xs.push_back(x <= kExactSinLimit ? x : kExactSinLimit);
    }
    expectSinesCorrect(xs, "random");
}

// The angles the animation computes, from the generator's own time over long
// runs at several speeds and multipliers, with the clock stepping unevenly.
TEST(ExactMath, SineOfTheAnimationsAnglesIsCorrectlyRounded) {
    struct Run {
        float speed, multiplier;
        double startTime;
    };
    const Run runs[] = {
        {1.0f, 1.3f, 0.0}, {0.05f, 2.0f, 0.0}, {7.5f, 1.1f, 3.0e5}, {-2.0f, 1.5f, 0.0}, {30.0f, 0.7f, 4.0e9},
    };
    for (const Run& run : runs) {
        test::ManualClock clock(0);
        test::FreshGenerator g({.octaves = 32, .falloff = 0.6f, .speed = run.speed, .multiplier = run.multiplier});
        g->elapsedTime = run.startTime;
        std::vector<double> xs;
        for (int frame = 0; frame < 4000; ++frame) {
            clock.advance(10u + static_cast<std::uint32_t>(frame % 17));
            g->animateOctaves(clock.now());
            double m = 1.0;
            for (int o = 0; o < 32; ++o) {
                double whole;
                const double f = std::modf(g->elapsedTime * m, &whole);
                for (int k = 0; k < 3; ++k) xs.push_back(((f + 2.0 - k) * 3.1415) / 3.0);
                m = static_cast<double>(run.multiplier) * m;
            }
        }
        SCOPED_TRACE(run.speed);
        expectSinesCorrect(xs, "animation");
    }
}

// Ranks arguments by how close their sine lies to a rounding boundary: the
// distance of sin(x) from the nearest midpoint between doubles, in units of
// the result's ulp, computed with MPFR at 300 bits.
double midpointDistance(double x) {
    Big a(300), s(300), r(300);
    mpfr_set_d(a.v, x, MPFR_RNDN);
    mpfr_sin(s.v, a.v, MPFR_RNDN);
    const double nearest = mpfr_get_d(s.v, MPFR_RNDN);
    // |s - nearest| is at most half an ulp; the distance to the midpoint is
    // half an ulp less that. (At powers of two the lower ulp is half as big;
    // such results are rare enough to leave to the plain comparison.)
    mpfr_sub_d(r.v, s.v, nearest, MPFR_RNDN);
    mpfr_abs(r.v, r.v, MPFR_RNDN);
    int exponent;
    std::frexp(nearest, &exponent);
    mpfr_mul_2si(r.v, r.v, 53 - exponent, MPFR_RNDN);  // in ulps
    return 0.5 - mpfr_get_d(r.v, MPFR_RNDN);
}

// The search: the fast path's rounding test already marks every argument
// whose sine lies within 2^-67 of a midpoint, so it scans many arguments
// cheaply; MPFR then measures the candidates, and the closest are kept. The
// arguments are runs of consecutive doubles from random starts in the blend's
// range and from every binade below it. Set SWELL_HARD_SINE_SEARCH to a count
// of arguments to run a longer search and print what it finds.
std::vector<std::pair<double, double>> searchHardCases(std::uint64_t count, std::uint64_t seed, std::size_t keep) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> blend(0.0, kBlendHigh);
    std::uniform_int_distribution<int> binade(-26, 1);
    std::vector<std::pair<double, double>> found;
    constexpr int kRun = 1 << 16;
    for (std::uint64_t scanned = 0; scanned < count; scanned += kRun) {
        const double start = (scanned / kRun) % 2 == 0 ? blend(rng) : std::ldexp(1.0 + blend(rng) / 4.0, binade(rng));
        std::uint64_t b = bitsOf(start);
        for (int i = 0; i < kRun; ++i, ++b) {
            double result;
            const double x = fromBits(b);
            if (x > kExactSinLimit || sinFastPath(x, result)) continue;
            found.emplace_back(midpointDistance(x), x);
        }
        if (found.size() > 4 * keep) {
            std::sort(found.begin(), found.end());
            found.resize(keep);
        }
    }
    std::sort(found.begin(), found.end());
    if (found.size() > keep) found.resize(keep);
    return found;
}

// The 64 hardest cases found by searchHardCases over 2^32 arguments (seed 1,
// SWELL_HARD_SINE_SEARCH=4294967296, two minutes): the sine of each lies
// within 2^-26 ulp of a midpoint, the closest within 2^-32, so that rounding
// them needs more than 53 + 26 correct bits.
const double kKnownHardArguments[] = {
#include "hard_sine_arguments.inc"
};

TEST(ExactMath, HardestCasesToRoundAreCorrectlyRounded) {
    std::vector<double> xs(std::begin(kKnownHardArguments), std::end(kKnownHardArguments));
    const char* requested = std::getenv("SWELL_HARD_SINE_SEARCH");
    const std::uint64_t count = requested != nullptr ? std::strtoull(requested, nullptr, 10) : (1u << 24);
    const auto found = searchHardCases(count, 1, 64);
    ASSERT_FALSE(found.empty());
    for (const auto& [distance, x] : found) xs.push_back(x);
    if (requested != nullptr)
        for (const auto& [distance, x] : found) std::printf("    %a,  // %.3g ulp\n", x, distance);
    // The closest of a search over 2^24 arguments lies within 2^-12 ulp.
    EXPECT_LT(found.front().first, 0x1p-12);
    EXPECT_EQ(found.size(), 64u);
    expectSinesCorrect(xs, "hard cases");
    // The accurate path alone must also get them right.
    for (double x : xs) EXPECT_TRUE(sameDouble(sinAccurate(x), mpfrSin(x))) << std::hexfloat << x;
}

// The fast path's error against MPFR stays within half its bound, and the
// accurate path alone rounds correctly too (the fast path seldom leaves
// anything to it). Few arguments fall back.
TEST(ExactMath, FastPathKeepsItsErrorBoundAndAccuratePathRoundsCorrectly) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> whole(exact_math_detail::kSinSmall, kExactSinLimit);
    double worst = 0.0;
    int fallbacks = 0, accurateFailures = 0;
    constexpr int kSamples = 200000;
    Big a(300), s(300), approx(300);
    for (int i = 0; i < kSamples; ++i) {
        const double x = std::max(i % 2 == 0 ? whole(rng) : std::ldexp(whole(rng) / 8.0, -(i % 24)),
                                  exact_math_detail::kSinSmall);
        double result;
        if (!sinFastPath(x, result)) ++fallbacks;
        double h, l;
        if (!exact_math_detail::sinDoubleDouble(x, h, l)) continue;
        mpfr_set_d(a.v, x, MPFR_RNDN);
        mpfr_sin(s.v, a.v, MPFR_RNDN);
        mpfr_set_d(approx.v, h, MPFR_RNDN);
        mpfr_add_d(approx.v, approx.v, l, MPFR_RNDN);
        mpfr_sub(approx.v, approx.v, s.v, MPFR_RNDN);
        mpfr_div_d(approx.v, approx.v, h, MPFR_RNDN);
        worst = std::max(worst, std::fabs(mpfr_get_d(approx.v, MPFR_RNDN)));
        if (!sameDouble(sinAccurate(x), mpfr_get_d(s.v, MPFR_RNDN)) && ++accurateFailures <= 5)
            ADD_FAILURE() << "accurate path: " << std::hexfloat << x;
    }
    EXPECT_LT(worst, 0x1p-68) << "largest relative error " << worst;
    EXPECT_LT(fallbacks, kSamples / 1000);
    EXPECT_EQ(accurateFailures, 0);
    std::printf("fast path: largest relative error 2^%.1f, %d of %d fall back\n", std::log2(worst), fallbacks,
                kSamples);
}

// Outside the correctly rounded range the rule is a remainder modulo the
// double nearest 2 pi, taken here with MPFR's own fmod; NaN and infinities
// give NaN; zeros and tiny arguments are their own sine, signs kept.
TEST(ExactMath, SineOutsideTheRangeFollowsItsRule) {
    Big a, limit, r;
    mpfr_set_d(limit.v, kExactSinLimit, MPFR_RNDN);
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> logMagnitude(std::log2(kExactSinLimit), 1000.0);
    for (int i = 0; i < 20000; ++i) {
        const double x = (i % 2 == 0 ? 1.0 : -1.0) * std::exp2(logMagnitude(rng));
        mpfr_set_d(a.v, x, MPFR_RNDN);
        mpfr_fmod(r.v, a.v, limit.v, MPFR_RNDN);
        const double want = mpfrSin(mpfr_get_d(r.v, MPFR_RNDN));
        ASSERT_TRUE(sameDouble(exactSin(x), want)) << std::hexfloat << x;
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) EXPECT_TRUE(std::isnan(exactSin(x)));
    for (double x : {0.0, -0.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, 0x1.fffffffffffffp-27, -0x1p-30})
        EXPECT_EQ(bitsOf(exactSin(x)), bitsOf(x)) << std::hexfloat << x;
}

// Checks exactWholePower(base, n) for every n in 0..kMaxWholePower, and the
// run exactWholePowers gives.
int countPowerMismatches(float base) {
    int failures = 0;
    double run[kMaxWholePower + 1];
    exactWholePowers(base, kMaxWholePower + 1, run);
    for (int n = 0; n <= kMaxWholePower; ++n) {
        const double want = mpfrPow(base, n), got = exactWholePower(base, n);
        if (!sameDouble(got, want) && ++failures <= 3)
            ADD_FAILURE() << std::hexfloat << base << "^" << n << " gave " << got << ", MPFR " << want;
        if (!sameDouble(run[n], want) && ++failures <= 3)
            ADD_FAILURE() << std::hexfloat << base << "^" << n << " in a run gave " << run[n] << ", MPFR " << want;
    }
    return failures;
}

TEST(ExactMath, WholePowersOfDenseRunsOfFloatsAreCorrectlyRounded) {
    // Runs of consecutive floats where falloffs live: below 1, around 0.5,
    // around -1 and past it (powers that grow), and tiny and huge ones whose
    // powers leave the double range.
    const float centres[] = {0.999f, 0.5f, 0.7f, -1.0f, -0.9f, 1.5f, 1e-10f, 3e30f, 1e-40f};
    int failures = 0;
    for (float c : centres) {
        std::uint32_t b;
        std::memcpy(&b, &c, sizeof b);
        for (std::uint32_t i = 0; i < 2000; ++i) failures += countPowerMismatches(floatFromBits(b - 1000 + i));
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExactMath, WholePowersOfRandomFloatsAreCorrectlyRounded) {
    std::mt19937 rng(5);
    int failures = 0;
    for (int i = 0; i < 40000; ++i) {
        const float base = floatFromBits(static_cast<std::uint32_t>(rng()));
        failures += countPowerMismatches(base);
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExactMath, WholePowersAtTheEdges) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float edges[] = {
        0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f, inf, -inf, nan, -nan,
        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        262143.0f,    // 2^18 - 1: its cube has 54 bits ending in 1, a tie between two doubles
        -262141.0f,   // likewise, odd power negative
        0x1.fffffep127f, 0x1p-126f * 3.0f, 0x1.8p-100f, 0x1.000002p-20f,
    };
    int failures = 0;
    for (float base : edges) failures += countPowerMismatches(base);
    EXPECT_EQ(failures, 0);
    // The tie rounds to even: (2^18 - 1)^3 = 2^54 - 3 2^36 + 3 2^18 - 1.
    EXPECT_EQ(exactWholePower(262143.0f, 3), 18014192351838208.0);
    // Exponents outside the supported range are NaN, and n = 0 is always 1.
    EXPECT_TRUE(std::isnan(exactWholePower(0.5f, -1)));
    EXPECT_TRUE(std::isnan(exactWholePower(0.5f, kMaxWholePower + 1)));
    EXPECT_EQ(exactWholePower(nan, 0), 1.0);
}

// The rounding primitive on its own: halfway cases in the normal and the
// subnormal range, the carry into the next binade and out of the range.
TEST(ExactMath, RoundingToDoubleHandlesTiesCarriesAndTheRangeEnds) {
    using exact_math_detail::roundToDouble;
    struct Case {
        std::uint32_t limbs[3];
        int scale;
        double want;
    };
    const Case cases[] = {
        {{1, 0, 0}, 0, 1.0},
        {{0, 0, 0}, 5, 0.0},
        // 2^53 + 1: a tie, rounds to the even 2^53; 2^53 + 3 rounds up.
        {{1, 0x200000, 0}, 0, 0x1p53},
        {{3, 0x200000, 0}, 0, 0x1p53 + 4.0},
        // 2^54 - 1: rounds up into the next binade.
        {{0xffffffff, 0x3fffff, 0}, 0, 0x1p54},
        // Subnormals: 3 * 2^-1075 is a tie between 2^-1074 and 2^-1073 (even).
        {{3, 0, 0}, -1075, 0x1p-1073},
        {{1, 0, 0}, -1075, 0.0},          // half the smallest subnormal: tie to 0
        {{3, 0, 0}, -1076, 0x1p-1074},    // three quarters: up
        {{1, 0, 0}, -1074, 0x1p-1074},
        {{0, 0, 1}, -1138, 0x1p-1074},    // 2^64 2^-1138, exact
        {{1, 0, 0}, 1023, 0x1p1023},
        {{1, 0, 0}, 1024, std::numeric_limits<double>::infinity()},
        // (2^53 - 1/2) 2^971 rounds to 2^1024: infinity.
        {{0xffffffff, 0x3fffff, 0}, 970, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitsOf(roundToDouble(c.limbs, 3, c.scale, false)), bitsOf(c.want)) << std::hexfloat << c.want;
        EXPECT_EQ(bitsOf(roundToDouble(c.limbs, 3, c.scale, true)), bitsOf(-c.want)) << std::hexfloat << c.want;
    }
}

}  // namespace
}  // namespace swell

namespace swell {
namespace {

// The bit-level split and remainder against the C library's, which are exact
// by definition: random bit patterns (every class of double: zeros,
// subnormals, normals, infinities, NaN) and the frame arithmetic's own cases.
TEST(ExactMath, SplitAndRemainderMatchTheExactLibraryFunctions) {
    std::mt19937_64 rng(11);
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.0, -3.0, 255.0, 256.0, 257.5, -257.5, 0x1p52, 0x1p52 + 1.0,
                                  -0x1p53, 1e300, 0x1p-1074, -0x1p-1022, 4.9406564584124654e-320,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 4000; ++i) values.push_back(fromBits(rng()));
    std::uniform_real_distribution<double> times(-1e6, 1e6);
    for (int i = 0; i < 4000; ++i) values.push_back(times(rng));
    const double divisors[] = {256.0, kExactSinLimit, 1.0, 0.75, 0x1p-1060, 3e-310, 1e300, 0.0,
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    int failures = 0;
    for (double x : values) {
        double wholeWant, wholeGot;
        const double fractionWant = std::modf(x, &wholeWant), fractionGot = exactModf(x, &wholeGot);
        if ((!sameDouble(fractionGot, fractionWant) || !sameDouble(wholeGot, wholeWant)) && ++failures <= 5)
            ADD_FAILURE() << "modf(" << std::hexfloat << x << ")";
        for (double y : divisors) {
            if (!sameDouble(exactFmod(x, y), std::fmod(x, y)) && ++failures <= 5)
                ADD_FAILURE() << "fmod(" << std::hexfloat << x << ", " << y << ")";
        }
        const double y = fromBits(rng());
        if (!sameDouble(exactFmod(x, y), std::fmod(x, y)) && ++failures <= 5)
            ADD_FAILURE() << "fmod(" << std::hexfloat << x << ", " << y << ")";
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace swell
