// Prints the constants of noise/exact_math_table.h with MPFR: pi/1024 split in
// three parts (the first two with 42 significant bits, so that their products
// with an index below 2048 are exact) and, for j = 0..1024, sin(j pi/1024) as a
// pair hi + lo (hi the nearest double to the sine, lo the nearest double to
// the rest) and cos(j pi/1024) as a pair of a 26-bit head (whose products with
// 26-bit numbers are exact) and the nearest double to the rest.
// exact_math_test checks every constant against MPFR again, so the header and
// this program cannot drift apart unnoticed.
#include <mpfr.h>

#include <cstdio>

namespace {

void printDouble(double v) { std::printf("%a", v); }

}  // namespace

int main() {
    mpfr_t step, rest, part, s, t;
    mpfr_inits2(600, step, rest, part, s, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(step, MPFR_RNDN);
    mpfr_div_ui(step, step, 1024, MPFR_RNDN);

    std::printf("// pi/1024 = kStep1 + kStep2 + kStep3 to about 137 bits.\n");
    mpfr_set(rest, step, MPFR_RNDN);
    const int bits[3] = {42, 42, 53};
    for (int i = 0; i < 3; ++i) {
        mpfr_set_prec(part, bits[i]);
        mpfr_set(part, rest, MPFR_RNDN);
        std::printf("inline constexpr double kStep%d = ", i + 1);
        printDouble(mpfr_get_d(part, MPFR_RNDN));
        std::printf(";\n");
        mpfr_sub(rest, rest, part, MPFR_RNDN);
    }
    std::printf("\n// For j = 0..1024: {sin hi, sin lo, cos head, cos rest} of j pi/1024.\n");
    std::printf("inline constexpr double kSinCosTable[1025][4] = {\n");
    for (int j = 0; j <= 1024; ++j) {
        // sin(2 pi j / 2048), exact where it is 0 or 1.
        mpfr_set_ui(t, static_cast<unsigned long>(j), MPFR_RNDN);
        mpfr_sinu(s, t, 2048, MPFR_RNDN);
        const double sinHi = mpfr_get_d(s, MPFR_RNDN);
        mpfr_sub_d(s, s, sinHi, MPFR_RNDN);
        const double sinLo = mpfr_get_d(s, MPFR_RNDN);
        mpfr_cosu(s, t, 2048, MPFR_RNDN);
        mpfr_set_prec(part, 26);
        mpfr_set(part, s, MPFR_RNDN);
        const double cosHead = mpfr_get_d(part, MPFR_RNDN);
        mpfr_sub_d(s, s, cosHead, MPFR_RNDN);
        const double cosRest = mpfr_get_d(s, MPFR_RNDN);
        std::printf("    {");
        printDouble(sinHi);
        std::printf(", ");
        printDouble(sinLo);
        std::printf(", ");
        printDouble(cosHead);
        std::printf(", ");
        printDouble(cosRest);
        std::printf("},\n");
    }
    std::printf("};\n");
    mpfr_clears(step, rest, part, s, t, static_cast<mpfr_ptr>(nullptr));
    return 0;
}
