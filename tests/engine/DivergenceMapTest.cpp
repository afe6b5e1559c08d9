#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/DivergenceMap.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const AffineParams kPlain{0, 0, 0, 0, 0};

HarmonicParams harmonic(double saturation) {
    return HarmonicParams{kPlain, 20, 30, 1.5, 25, 35, 0.8, saturation};
}

PyramidParams pyramid(double tallness, bool overflow) {
    // A diamond of half-width 255 / 2.55 = 100 pixels around (40, 30) when the tallness is 1.
    return PyramidParams{kPlain, tallness, 40, 30, 2.55, 2.55, 1, 1, overflow};
}

FourierParams fourier(const std::vector<double>& m, int32_t w, int32_t h, double saturation, bool overflow) {
    return FourierParams{kPlain, 10, 10, overflow, saturation, w, h, m.data()};
}

uint8_t at(const DivergenceMap& map, uint32_t width, uint32_t k, uint32_t j) { return map[j * width + k]; }

TEST(HarmonicMap, OriginIsHalfwayWhenSaturationIsOne) {
    // u = v = 0 at (0, 0): (0 + 0 + 2) * 0.25 * 255 = 127.5.
    auto map = buildHarmonicMap(16, 8, harmonic(1.0));
    ASSERT_TRUE(map);
    EXPECT_EQ(map[0], 127);
}

TEST(HarmonicMap, SaturationOneSpansTheRangeWithoutWrap) {
    // Without wrap neighbouring pixels never jump across the range.
    auto map = buildHarmonicMap(200, 200, harmonic(1.0));
    ASSERT_TRUE(map);
    int low = 255, high = 0, biggestJump = 0;
    for (uint32_t j = 0; j < 200; ++j)
        for (uint32_t k = 1; k < 200; ++k) {
            const int v = at(map, 200, k, j), left = at(map, 200, k - 1, j);
            low = std::min(low, v);
            high = std::max(high, v);
            biggestJump = std::max(biggestJump, std::abs(v - left));
        }
    EXPECT_LT(low, 20);
    EXPECT_GT(high, 235);
    EXPECT_LT(biggestJump, 40);
}

TEST(HarmonicMap, SaturationTwoWrapsIntoBands) {
    // Row 0 with no distortion: v = 0, b = 0, a = sin(k / periodH). At k = 1 the
    // value is (a + 2) * 0.5 * 255 = 300.4, stored as 300 - 256 = 44.
    const double a = 300.4 / 127.5 - 2.0;
    HarmonicParams p{kPlain, 1.0 / std::asin(a), 1, 0, 10, 1, 0, 2.0};
    auto map = buildHarmonicMap(4, 1, p);
    ASSERT_TRUE(map);
    EXPECT_EQ(map[0], 255);  // 2 * 0.5 * 255 = 255
    EXPECT_EQ(map[1], 44);
}

TEST(HarmonicMap, TinyPeriodsAreRaised) {
    HarmonicParams zero = harmonic(1.0), tiny = harmonic(1.0);
    zero.periodH = zero.subPeriodH = zero.periodV = zero.subPeriodV = 0;
    tiny.periodH = tiny.subPeriodH = tiny.periodV = tiny.subPeriodV = 0.00001;
    auto a = buildHarmonicMap(32, 32, zero), b = buildHarmonicMap(32, 32, tiny);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(0, std::memcmp(a.get(), b.get(), 32 * 32));
    // Negative saturation is 0: the whole map is 0.
    auto dark = buildHarmonicMap(32, 32, harmonic(-3.0));
    for (int i = 0; i < 32 * 32; ++i) ASSERT_EQ(dark[i], 0);
}

TEST(DivergenceMap, OffsetShiftsAndAngleTurnsAboutTheFocus) {
    // Offset (7, 3): the design moves 7 columns right and 3 rows down.
    PyramidParams base = pyramid(1.0, false);
    PyramidParams shifted = base;
    shifted.affine.offsetX = 7;
    shifted.affine.offsetY = 3;
    auto a = buildPyramidMap(120, 90, base), b = buildPyramidMap(120, 90, shifted);
    ASSERT_TRUE(a && b);
    for (uint32_t j = 0; j + 3 < 90; ++j)
        for (uint32_t k = 0; k + 7 < 120; ++k) ASSERT_EQ(at(a, 120, k, j), at(b, 120, k + 7, j + 3)) << k << "," << j;

    // A half turn about the focus (50, 40) maps pixel (k, j) to (100 - k, 80 - j).
    PyramidParams turned = base;
    turned.affine = AffineParams{3.141592653589793, 50, 40, 0, 0};
    auto c = buildPyramidMap(120, 90, turned);
    ASSERT_TRUE(c);
    for (uint32_t j = 0; j <= 80; ++j)
        for (uint32_t k = 0; k <= 100; ++k)
            ASSERT_NEAR(at(c, 120, k, j), at(a, 120, 100 - k, 80 - j), 1) << k << "," << j;
}

TEST(PyramidMap, ShapeClampAndOverflow) {
    // Tallness 1, distortion 1: a diamond with 255 at the position and 0 a
    // hundred pixels away along either axis.
    auto diamond = buildPyramidMap(200, 150, pyramid(1.0, false));
    ASSERT_TRUE(diamond);
    EXPECT_EQ(at(diamond, 200, 40, 30), 255);
    EXPECT_EQ(at(diamond, 200, 90, 30), 127);   // (1 - 0.5) * 255 = 127.5
    EXPECT_EQ(at(diamond, 200, 65, 55), 127);   // on the same edge of the diamond
    EXPECT_EQ(at(diamond, 200, 140, 30), 0);
    EXPECT_EQ(at(diamond, 200, 199, 149), 0);
    // Tallness 1.5: a flat top at 255 without overflow...
    auto flat = buildPyramidMap(200, 150, pyramid(1.5, false));
    EXPECT_EQ(at(flat, 200, 40, 30), 255);
    EXPECT_EQ(at(flat, 200, 60, 30), 255);  // 1.5 - 0.2 = 1.3
    // ...and a ring with it: 1.5 * 255 = 382.5 is stored as 126; at 1.3 * 255 = 331.5, 75.
    auto ring = buildPyramidMap(200, 150, pyramid(1.5, true));
    EXPECT_EQ(at(ring, 200, 40, 30), 126);
    EXPECT_EQ(at(ring, 200, 60, 30), 75);
    EXPECT_EQ(at(ring, 200, 140, 30), 127);  // 1.5 - 1 = 0.5: below 1, no wrap
    // Negative tallness is 0: nothing stands out.
    auto none = buildPyramidMap(50, 50, pyramid(-2.0, true));
    for (int i = 0; i < 2500; ++i) ASSERT_EQ(none[i], 0);
}

TEST(PyramidMap, DistortionTwoIsAnEllipse) {
    // (|u - x| b)^2 + (|v - y| b)^2 = 1 on a circle of radius 100.
    PyramidParams p = pyramid(1.0, false);
    p.distortionH = p.distortionV = 2;
    auto map = buildPyramidMap(200, 150, p);
    EXPECT_EQ(at(map, 200, 40 + 60, 30 + 45), 111);  // (1 - 0.36 - 0.2025) * 255 = 111.56
    EXPECT_EQ(at(map, 200, 40, 30 + 99), 5);         // (1 - 0.9801) * 255 = 5.07
    EXPECT_EQ(at(map, 200, 40 + 99, 30), 5);
}

struct FourierCase {
    std::vector<double> matrix;
    int32_t w, h;
    double saturation;
    bool overflow;
    int origin;  // value at (0, 0): element (0, 0) * saturation * 255
};

TEST(FourierMap, OriginTakesElementZeroZero) {
    const FourierCase cases[] = {
        {{0.5}, 1, 1, 1.0, false, 127},
        {{0.5, 3, 3, 3}, 2, 2, 1.0, false, 127},  // every sine is 0 at the origin
        {{2.0}, 1, 1, 1.0, false, 255},
        {{2.0}, 1, 1, 1.0, true, 254},            // 510 wraps to 254
        {{-0.1}, 1, 1, 1.0, false, 0},
        {{-0.1}, 1, 1, 1.0, true, 231},           // -25.5 -> -25 -> 231
        {{1.0}, 1, 1, -1.0, true, 0},             // negative saturation is 0
        {{0.25}, 1, 1, 2.0, false, 127},
    };
    for (const FourierCase& c : cases) {
        auto map = buildFourierMap(9, 7, fourier(c.matrix, c.w, c.h, c.saturation, c.overflow));
        ASSERT_TRUE(map);
        EXPECT_EQ(map[0], c.origin) << c.matrix[0] << " overflow " << c.overflow;
        if (c.w == 1 && c.h == 1) {  // a 1 x 1 matrix is a constant map
            for (int i = 0; i < 63; ++i) ASSERT_EQ(map[i], c.origin);
        }
    }
}

TEST(FourierMap, FirstHarmonicHasAPeriodOfFourScales) {
    // Row 0 only: matrix [0, 1] gives sin(u * pi / 20) with scale 10.
    std::vector<double> m = {0.5, 0.5};
    auto map = buildFourierMap(41, 1, fourier(m, 2, 1, 1.0, false));
    ASSERT_TRUE(map);
    EXPECT_EQ(map[0], 127);   // 0.5 * 255
    EXPECT_EQ(map[10], 255);  // 0.5 + 0.5 at a quarter period
    EXPECT_EQ(map[20], 127);
    EXPECT_EQ(map[30], 0);
    EXPECT_NEAR(map[40], 127, 1);
    // The vertical harmonic likewise on column 0.
    std::vector<double> v = {0.5, 0.5};
    auto column = buildFourierMap(1, 41, fourier(v, 1, 2, 1.0, false));
    EXPECT_EQ(column[10], 255);
    EXPECT_EQ(column[30], 0);
}

TEST(FourierMap, EmptyOrMissingMatrixGivesNoMap) {
    std::vector<double> m = {1.0};
    EXPECT_FALSE(buildFourierMap(8, 8, fourier(m, 0, 1, 1, false)));
    EXPECT_FALSE(buildFourierMap(8, 8, fourier(m, 1, 0, 1, false)));
    EXPECT_FALSE(buildFourierMap(8, 8, fourier(m, -3, 1, 1, false)));
    FourierParams none = fourier(m, 1, 1, 1, false);
    none.matrix = nullptr;
    EXPECT_FALSE(buildFourierMap(8, 8, none));
    // Sizes no script can give are refused before anything is read or allocated.
    EXPECT_FALSE(buildFourierMap(8, 8, fourier(m, 2147483647, 2147483647, 1, false)));
    EXPECT_FALSE(buildFourierMap(8, 8, fourier(m, 65536, 65536, 1, false)));
    // The largest matrix of a script is built.
    std::vector<double> big(100 * 100, 0.001);
    auto map = buildFourierMap(3, 2, fourier(big, 100, 100, 1, false));
    ASSERT_TRUE(map);
    EXPECT_EQ(map[0], 0);  // 0.001 * 255
}

TEST(DivergenceMap, SizesThatGiveNoMap) {
    const uint32_t sizes[][2] = {{0, 10}, {10, 0}, {0, 0}, {4294967295u, 4294967295u}, {65536, 65536}, {4294967295u, 1}};
    std::vector<double> m = {1.0};
    for (const auto& s : sizes) {
        EXPECT_FALSE(buildHarmonicMap(s[0], s[1], harmonic(1))) << s[0] << "x" << s[1];
        EXPECT_FALSE(buildPyramidMap(s[0], s[1], pyramid(1, false)));
        EXPECT_FALSE(buildFourierMap(s[0], s[1], fourier(m, 1, 1, 1, false)));
    }
    EXPECT_TRUE(buildHarmonicMap(1, 1, harmonic(1)));
}

// Every parameter a script can give, however absurd, builds a map; under the
// sanitizers this also shows that no such value reaches an integer conversion.
TEST(DivergenceMap, ExtremeParametersBuildDefinedMaps) {
    const double extremes[] = {DBL_MAX, -DBL_MAX, kInf, -kInf, kNaN, 0.0, -1e-300, 1e300};
    for (double e : extremes) {
        SCOPED_TRACE(e);
        for (int field = 0; field < 12; ++field) {
            HarmonicParams h = harmonic(1.5);
            double* hf[] = {&h.affine.angle, &h.affine.focusX, &h.affine.focusY, &h.affine.offsetX,
                            &h.affine.offsetY, &h.periodH, &h.subPeriodH, &h.distortionH,
                            &h.periodV, &h.subPeriodV, &h.distortionV, &h.saturation};
            *hf[field] = e;
            auto a = buildHarmonicMap(17, 5, h), b = buildHarmonicMap(17, 5, h);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(0, std::memcmp(a.get(), b.get(), 17 * 5));
        }
        for (int field = 0; field < 13; ++field) {
            PyramidParams p = pyramid(1.5, field % 2 == 0);
            double* pf[] = {&p.affine.angle, &p.affine.focusX, &p.affine.focusY, &p.affine.offsetX,
                            &p.affine.offsetY, &p.tallness, &p.positionX, &p.positionY,
                            &p.biasH, &p.biasV, &p.distortionH, &p.distortionV, &p.tallness};
            *pf[field] = e;
            ASSERT_TRUE(buildPyramidMap(17, 5, p));
        }
        std::vector<double> m = {e, 1.0, e, -e, 0.5, e};
        for (int field = 0; field < 8; ++field) {
            FourierParams f = fourier(m, 3, 2, 1.0, field % 2 == 1);
            double* ff[] = {&f.affine.angle, &f.affine.focusX, &f.affine.focusY, &f.affine.offsetX,
                            &f.affine.offsetY, &f.scaleH, &f.scaleV, &f.saturation};
            *ff[field] = e;
            ASSERT_TRUE(buildFourierMap(17, 5, f));
        }
    }
}

}  // namespace
