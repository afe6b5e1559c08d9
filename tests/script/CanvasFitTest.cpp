// The canvas fit: pixels per unit and the canvas origin, and how the
// divergence builders receive script lengths in pixels.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/AttractorPainter.h"
#include "script/CanvasFit.h"
#include "CompileSupport.h"

namespace {

using scripttest::compile;
using scripttest::Compiled;
using scripttest::harmonicRecords;

// A positive proportion cuts the largest centred rectangle of that width to height out of the
// canvas, and the unit is its diagonal divided by the scale. On 200 x 100 with proportion 1 that
// is a 100 x 100 square, 141.42 pixels across, over 2 units: 70.71 pixels per unit, with 50 pixels
// left over on each side.
TEST(CanvasFit, numbers) {
    struct Case {
        // Zero switches a passport value off. With a proportion but no scale, the diagonal of the
        // whole canvas serves as the scale: 100 x 200 with proportion 2 leaves 100 x 50, so the
        // unit is 111.8 / 223.6 = 0.5 and the origin lies (200 - 50) / 2 = 75 pixels down.
        double width, height, scale, proportion;
        double unit, originX, originY;
    } cases[] = {
        {200, 100, 2, 1, 100 / std::sqrt(2.0), 50, 0},   // the centred 100 x 100 square
        {420, 560, 1400, 0, 0.5, 0, 0},                    // a 700-pixel diagonal over 1400 units
        {640, 480, 0, 0, 1, 0, 0},                         // units are pixels
        {640, 480, 800, 0, 1, 0, 0},
        {100, 200, 0, 2, std::sqrt(5.0) * 100 / (2 * std::sqrt(100.0 * 100 + 200 * 200)), 0, 75},
        {400, 100, 5, 1, 100 * std::sqrt(2.0) / 5, 150, 0},
    };
    for (const Case& c : cases) {
        CanvasFit fit = fitCanvas(c.width, c.height, c.scale, c.proportion);
        EXPECT_NEAR(fit.unit, c.unit, 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(fit.originX, c.originX, 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(fit.originY, c.originY, 1e-9) << c.width << "x" << c.height;
    }
}

TEST(CanvasFit, absurdPassportsGiveFiniteFits) {
    // The largest double, a tiny one and the smallest positive subnormal: dividing by them or
    // squaring them can overflow to infinity or end in NaN. Only finiteness is asked for, not a
    // particular value.
    double absurd[] = {DBL_MAX, 1e-300, 5e-324};
    for (double s : absurd)
        for (double p : absurd) {
            CanvasFit fit = fitCanvas(640, 480, s, p);
            EXPECT_TRUE(std::isfinite(fit.unit) && std::isfinite(fit.originX) && std::isfinite(fit.originY))
                << s << " " << p;
        }
}

TEST(CanvasFit, readsThePassportAndThePlacement) {
    auto t = scripttest::script("catalog# 20\ntitle T\nproportion 1\nscale 2\n");
    // Placed at 10, 20 and 200 x 100 in size. The origin expected below is still 50, 0, so it
    // counts from the buffer's own corner.
    DisplayBuffer buffer(Rect{10, 20, 210, 120});
    CanvasFit fit = fitCanvas(*t, buffer);
    EXPECT_NEAR(fit.unit, 100 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(fit.originX, 50, 1e-9);
    EXPECT_NEAR(fit.originY, 0, 1e-9);
}

// The map of the one attractor of a script, with the given passport lines
// and offset, on a buffer of the given size.
std::vector<uint8_t> mapOf(const std::string& passport, const std::string& offset, int w, int h) {
    Compiled c = compile("catalog# 20\ntitle T\n" + passport + "paint 1\nattractor 1\n" + harmonicRecords(offset) +
                             "end\n",
                         w, h);
    EXPECT_EQ(c.ok, 1);
    auto* a = dynamic_cast<AttractorPainter*>(dynamic_cast<SuperLoop*>(c.paint->child(0))->child(0));
    if (!a || !a->map()) return {};
    // The map belongs to the tree that c owns, so it is copied out before c is destroyed on
    // return.
    return std::vector<uint8_t>(a->map(), a->map() + size_t(w) * h);
}

// Column shift between two maps of one design: b[k] == a[k - shift].
bool shiftedBy(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int shift) {
    // The first shift columns of b have no counterpart in a and are skipped. Both maps must hold w
    // * h bytes.
    for (int j = 0; j < h; ++j)
        for (int k = shift; k < w; ++k)
            if (b[size_t(j) * w + k] != a[size_t(j) * w + k - shift]) return false;
    return true;
}

TEST(CanvasFit, anOffsetOf10MovesThePatternBy10PixelsWithoutScale) {
    auto a = mapOf("", "0 0", 64, 48), b = mapOf("", "10 0", 64, 48);
    ASSERT_FALSE(a.empty());
    // Rules out a flat map, which would pass the shift check at any distance.
    EXPECT_NE(a, b);
    EXPECT_TRUE(shiftedBy(a, b, 64, 48, 10));
}

TEST(CanvasFit, scale1400OnA700PixelDiagonalMovesItBy5Pixels) {
    auto a = mapOf("scale 1400\n", "0 0", 420, 560), b = mapOf("scale 1400\n", "10 0", 420, 560);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(shiftedBy(a, b, 420, 560, 5));
    // An offset taken as raw pixels would move the pattern by 10.
    EXPECT_FALSE(shiftedBy(a, b, 420, 560, 10));
}

std::string number(double v) {
    char text[40];
    // Seventeen significant digits identify a double uniquely, so a length such as 0.5 * 70.71...
    // is not rounded on its way through the script text.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::vector<uint8_t> harmonicMap(const std::string& passport, double offsetX, double offsetY, double period,
                                 double subPeriod, int w, int h) {
    std::string text = "catalog# 20\ntitle T\n" + passport +
                       "paint 1\nattractor 1\nenergy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\n"
                       "divergence harmonic\nangle 0\nfocus 0 0\n"
                       "offset " + number(offsetX) + " " + number(offsetY) + "\n"
                       "period " + number(period) + " " + number(period) + "\n"
                       "sub-period " + number(subPeriod) + " " + number(subPeriod) + "\n"
                       "distortion 1 1\nsaturation 1\nend\n";
    Compiled c = compile(text, w, h);
    EXPECT_EQ(c.ok, 1);
    auto* a = dynamic_cast<AttractorPainter*>(dynamic_cast<SuperLoop*>(c.paint->child(0))->child(0));
    if (!a || !a->map()) return {};
    return std::vector<uint8_t>(a->map(), a->map() + size_t(w) * h);
}

TEST(CanvasFit, lengthsAreScaledAndTheOffsetIsMovedByTheOrigin) {
    // Proportion 1 and scale 2 on 200 x 100: the design in canvas units equals
    // the design in pixels with lengths times the unit and the offset at the origin.
    CanvasFit fit = fitCanvas(200, 100, 2, 1);
    auto fitted = harmonicMap("proportion 1\nscale 2\n", 0, 0, 0.5, 0.25, 200, 100);
    auto plain = harmonicMap("", fit.originX, fit.originY, 0.5 * fit.unit, 0.25 * fit.unit, 200, 100);
    ASSERT_FALSE(fitted.empty());
    // Equal byte for byte, with no tolerance.
    EXPECT_EQ(fitted, plain);
    // The same lengths without the origin must differ, or the match above would not show that the
    // origin is applied.
    auto unshifted = harmonicMap("", 0, 0, 0.5 * fit.unit, 0.25 * fit.unit, 200, 100);
    EXPECT_NE(fitted, unshifted);
}

}  // namespace
