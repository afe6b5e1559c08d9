// The pyramid's fast power against the library's pow: a few units in the last
// place for the results that decide a pixel (from 1/1000 to 1000 times the
// tallness of 1) at the exponents the paintings use, and the ends it promises.
// (exp(d ln x) carries the rounding of d ln x, so the error grows with the
// size of that product: 16 units cover the exponents up to 40.)
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/FastPow.h"

namespace {

// The distance of a from b in units in the last place of b.
double ulpsApart(double a, double b) {
    if (a == b) return 0.0;
    return std::fabs(a - b) / (std::nextafter(std::fabs(b), DBL_MAX) - std::fabs(b));
}

TEST(FastPow, StaysWithinAFewUnitsOfPow) {
    const double exponents[] = {0.00001, 0.45, 0.5, 0.6, 0.7, 1.3, 1.5, 1.7, 2.5, 3.3, 4, 9.75, 40};
    for (double d : exponents) {
        SCOPED_TRACE("exponent " + std::to_string(d));
        double worst = 0.0, worstAt = 0.0;
        // Arguments from 1e-6 to about 60, each step a slightly different
        // mantissa, and the powers of 2 and their neighbours.
        for (double x = 1e-6; x < 60.0; x *= 1.000173) {
            const double exact = std::pow(x, d);
            if (exact < 1e-3) continue;
            if (exact > 1e3) break;
            const double apart = ulpsApart(fastPow(x, d), exact);
            if (apart > worst) worst = apart, worstAt = x;
        }
        for (int e = -20; e <= 5; ++e) {
            const double two = std::ldexp(1.0, e);
            for (double x : {std::nextafter(two, 0.0), two, std::nextafter(two, 1e9)}) {
                if (!(std::pow(x, d) >= 1e-3 && std::pow(x, d) <= 1e3)) continue;
                const double apart = ulpsApart(fastPow(x, d), std::pow(x, d));
                if (apart > worst) worst = apart, worstAt = x;
            }
        }
        EXPECT_LE(worst, 16.0) << "at " << worstAt;
    }
}

TEST(FastPow, TakesZeroAndNormalNumbersOnly) {
    EXPECT_TRUE(fastPowTakes(0.0));
    EXPECT_TRUE(fastPowTakes(DBL_MIN));
    EXPECT_TRUE(fastPowTakes(DBL_MAX));
    EXPECT_FALSE(fastPowTakes(DBL_MIN / 2));
    EXPECT_FALSE(fastPowTakes(HUGE_VAL));
    EXPECT_FALSE(fastPowTakes(NAN));
    EXPECT_EQ(fastPow(0.0, 1.7), 0.0);
    // Beyond e^708 and below e^-708 the results stop there.
    EXPECT_EQ(fastPow(1e300, 3.0), fastpow::exp(708.0));
    EXPECT_EQ(fastPow(1e-300, 3.0), fastpow::exp(-708.0));
    EXPECT_GT(fastPow(1e300, 3.0), 1e307);
}

}  // namespace
