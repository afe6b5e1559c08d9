#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/PortableSine.h"

namespace {

// The exact sines, rounded to nearest (computed to 80 digits). The first
// ones are plain; then pi/2 and pi as doubles, 355 (113 pi, within 3e-5 of a
// multiple of pi), the top of the accurate range and a tiny argument; the
// last ones lie within a few thousandths of an ulp of a rounding boundary,
// where glibc's sine rounds the other way.
TEST(PortableSine, RoundsTheExactSineToNearest) {
    const struct {
        double x;
        double sine;
    } cases[] = {
        {0x1p-1, 0x1.eaee8744b05f0p-2},
        {0x1p+0, 0x1.aed548f090ceep-1},
        {-0x1p+1, -0x1.d18f6ead1b446p-1},
        {0x1.8p+1, 0x1.210386db6d55bp-3},
        {0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1},
        {0x1.921fb54442d18p+0, 0x1.0000000000000p+0},
        {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
        {0x1.63p+8, -0x1.f9bd0307d1de3p-16},
        {0x1.86ap+16, 0x1.24daa9c527e96p-5},
        {0x1.86ap+19, -0x1.20f02e8178612p-2},
        {0x1.b7cdfd9d7bdbbp-34, 0x1.b7cdfd9d7bdbbp-34},
        {-0x1.3a85ba1112554p+8, -0x1.6bb3ebb4dac5bp-2},
        {0x1.05e206c14adaap+4, -0x1.39cd590c5e345p-1},
        {-0x1.87386c8620e67p+9, 0x1.7731dcbea5ed5p-3},
        {-0x1.33ae6f644d94ap+8, 0x1.8c377ae373097p-3},
        {0x1.53ef0efe6431p+8, 0x1.328262f3a1b2bp-1},
        {0x1.b5fbc9bcaced4p+9, 0x1.0608219c9dfa5p-1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(portableSin(c.x), c.sine) << std::hexfloat << c.x;
        EXPECT_EQ(portableSin(-c.x), -c.sine) << std::hexfloat << -c.x;  // odd, to the bit
    }
}

TEST(PortableSine, ZeroKeepsItsSignAndNonFiniteGivesNaN) {
    EXPECT_TRUE(std::signbit(portableSin(-0.0)));
    EXPECT_EQ(portableSin(0.0), 0.0);
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(std::isnan(portableSin(x)));
}

}  // namespace
