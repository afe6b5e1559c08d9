/*
 * Checks how a double becomes a byte under the clamping and the wrapping rule, and how a parameter
 * that is not finite is made finite.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/ToByte.h"

namespace {

struct Case {
    double value;
    int clamped;
    int wrapped;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(ToByte, TruncatesThenClampsOrWraps) {
    // Fractions go first, towards zero: 300.7 becomes 300, which clamps to 255 and wraps to 300 -
    // 256 = 44. -1.5 becomes -1, which clamps to 0 and wraps to 255.
    const Case cases[] = {
        {0.0, 0, 0},          {127.5, 127, 127},       {255.0, 255, 255},   {255.9, 255, 255},
        {256.0, 255, 0},      {300.0, 255, 44},        {300.7, 255, 44},    {-0.5, 0, 0},
        {-1.0, 0, 255},       {-1.5, 0, 255},          {-256.0, 0, 0},      {-257.0, 0, 255},
        {4294967296.0 + 3, 255, 3},                    {-4294967296.0 - 3, 0, 253},
        {9007199254740993.0, 255, 0},  // 2^53 + 1 is not a double: 2^53
        {DBL_MAX, 255, 0},    {-DBL_MAX, 0, 0},        {kInf, 255, 0},      {-kInf, 0, 0},
        {kNaN, 0, 0},         {DBL_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toByte(c.value, ByteRule::Clamp), c.clamped) << c.value;
        EXPECT_EQ(toByte(c.value, ByteRule::Wrap), c.wrapped) << c.value;
    }
}

TEST(ToByte, FiniteParamReplacesWhatIsNotANumber) {
    // NaN gives the second argument, or 0 without one; infinities give the largest finite value of
    // their sign.
    EXPECT_EQ(finiteParam(kNaN), 0.0);
    EXPECT_EQ(finiteParam(kNaN, 1.0), 1.0);
    EXPECT_EQ(finiteParam(kInf), DBL_MAX);
    EXPECT_EQ(finiteParam(-kInf), -DBL_MAX);
    EXPECT_EQ(finiteParam(-2.5), -2.5);
}

}  // namespace
