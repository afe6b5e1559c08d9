#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "buffers/DisplayBuffer.h"
#include "engine/ClearTransition.h"
#include "engine/FadeOutTransition.h"
#include "engine/FlashTransition.h"
#include "engine/LuminosityTable.h"
#include "engine/VoidTransition.h"
#include "tests/engine/EngineTestSupport.h"

using namespace enginetest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const FadeChannel kLinear{0, 0, 0};

// The gain of a row, read back from its entry 255 (the largest one below saturation).
int entry(const LuminosityTable& t, uint32_t row, int v) { return t.row(row)[v]; }

TEST(FadeTable, PlainFadeIsLinear) {
    auto t = buildFadeTable(100, kLinear);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows(), 100u);
    for (uint32_t i = 0; i < 100; ++i)
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(entry(*t, i, v), int(std::trunc(v * (1.0 - i / 99.0)))) << i << "," << v;
    // Swing 0 with any quality, or quality 0 (or below) with any swing, is the same fade.
    for (FadeChannel c : {FadeChannel{40, 0, 0.3}, FadeChannel{40, 2, 0}, FadeChannel{40, 2, -1}}) {
        auto same = buildFadeTable(100, c);
        for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(0, std::memcmp(same->row(i), t->row(i), 256)) << i;
    }
}

TEST(FadeTable, SwellAroundTheMedianKeepsTheEnds) {
    // N = 200, median 100, swing 0.5, quality 0.05 (values worked out by hand).
    auto t = buildFadeTable(200, FadeChannel{100, 0.5, 0.05});
    ASSERT_TRUE(t);
    const struct {
        uint32_t row;
        int v200;
    } rows[] = {{0, 200}, {50, 149}, {100, 199}, {150, 49}, {199, 0}};
    for (const auto& r : rows) EXPECT_EQ(entry(*t, r.row, 200), r.v200) << r.row;
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(entry(*t, 0, v), v);  // frame 0 shows the canvas unchanged
        EXPECT_EQ(entry(*t, 199, v), 0);
    }
    // A negative swing darkens early.
    auto dark = buildFadeTable(200, FadeChannel{100, -0.5, 0.05});
    EXPECT_LT(entry(*dark, 100, 200), 100);
}

TEST(FadeTable, TooShortGivesNoTable) {
    EXPECT_FALSE(buildFadeTable(0, kLinear));
    EXPECT_FALSE(buildFadeTable(1, kLinear));
    auto two = buildFadeTable(2, kLinear);
    ASSERT_TRUE(two);
    EXPECT_EQ(entry(*two, 0, 255), 255);
    EXPECT_EQ(entry(*two, 1, 255), 0);
}

FlashChannel flash(double a, double b, double median, double swing, double p, double t) {
    return FlashChannel{a, b, median, swing, p, t};
}

TEST(FlashTable, CollectionFlashWorkedExample) {
    // N = 550, a = 1, b = 0, median 500, swing 5, p = t = 0.01. Gains from the formula:
    // 1.0 (0), 2.8394 (400), 4.8940 (450), 5.9995 (499), 6 (500), 4.2969 (525), 1.8438 (540), 0.2155 (548), 0 (549).
    auto t = buildFlashTable(550, flash(1, 0, 500, 5, 0.01, 0.01));
    ASSERT_TRUE(t);
    const struct {
        uint32_t row;
        int v10, v40, v100;
    } rows[] = {{0, 10, 40, 100},   {100, 10, 40, 100}, {400, 28, 113, 255}, {450, 48, 195, 255},
                {499, 59, 239, 255}, {500, 60, 240, 255}, {510, 57, 228, 255}, {525, 42, 171, 255},
                {540, 18, 73, 184},  {548, 2, 8, 21},     {549, 0, 0, 0}};
    for (const auto& r : rows) {
        EXPECT_EQ(entry(*t, r.row, 10), r.v10) << r.row;
        EXPECT_EQ(entry(*t, r.row, 40), r.v40) << r.row;
        EXPECT_EQ(entry(*t, r.row, 100), r.v100) << r.row;
    }
    for (int v = 0; v < 256; ++v) EXPECT_EQ(entry(*t, 0, v), v);  // L(0) = a = 1 exactly
    // A gain of 6 maps every value of 43 or more to 255 (43 * 6 = 258), 42 to 252.
    EXPECT_EQ(entry(*t, 500, 42), 252);
    for (int v = 43; v < 256; ++v) ASSERT_EQ(entry(*t, 500, v), 255);
}

// Row of the largest gain of a table, read from entry 40.
uint32_t peakRow(const LuminosityTable& t) {
    uint32_t best = 0;
    for (uint32_t i = 1; i < t.rows(); ++i)
        if (entry(t, i, 40) > entry(t, best, 40)) best = i;
    return best;
}

TEST(FlashTable, MedianIsKeptWithinTheEffect) {
    const struct {
        double median;
        uint32_t peak;
    } cases[] = {{30, 30}, {0, 1}, {-50, 1}, {1000, 398}, {398, 398}, {399, 398}, {kNaN, 1}, {kInf, 398}, {-kInf, 1}};
    for (const auto& c : cases) {
        auto t = buildFlashTable(400, flash(0.5, 0.5, c.median, 1, 0.05, 0.05));
        ASSERT_TRUE(t);
        EXPECT_EQ(peakRow(*t), c.peak) << c.median;
        EXPECT_EQ(entry(*t, c.peak, 40), 60) << c.median;  // a + s = 1.5 at the peak
        EXPECT_EQ(entry(*t, 0, 40), 20);                   // L(0) = a
        EXPECT_EQ(entry(*t, 399, 40), 20);                 // L(n) = b
    }
}

TEST(FlashTable, ChannelsEndAtTheirFinishLuminosity) {
    // flash with initial 1 and finish 0.3, 0, 0 for red, green, blue.
    FlashTransition f(120, flash(1, 0.3, 60, 0, 0.1, 0.1), flash(1, 0, 60, 0, 0.1, 0.1), flash(1, 0, 60, 0, 0.1, 0.1));
    DisplayBuffer canvas(Rect{0, 0, 4, 3}), target(Rect{0, 0, 4, 3});
    fillSolid(canvas, 0xC8C8C8);  // 200 in every channel
    f.apply(119, target, canvas);
    EXPECT_TRUE(allPixels(target, 0x3C0000));  // red at 30 %: 60; green and blue black
    f.apply(0, target, canvas);
    EXPECT_TRUE(allPixels(target, 0xC8C8C8));
}

TEST(FlashTable, OverflowingFrontOrTailIsFlat) {
    // p = 1 and median 100: exp(p^2 m^2) = exp(10000) is infinite, the front stays
    // at a until the median frame, where the gain is the peak a + s.
    auto front = buildFlashTable(300, flash(0.5, 0.25, 100, 1, 1, 0.01));
    ASSERT_TRUE(front);
    for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(entry(*front, i, 100), 50) << i;
    EXPECT_EQ(entry(*front, 100, 100), 150);
    EXPECT_LT(entry(*front, 150, 100), 150);
    // Tail quality 5 over 199 frames: B is infinite and the tail is b from the median on.
    auto tail = buildFlashTable(300, flash(0.5, 0.25, 100, 1, 0.01, 5));
    for (uint32_t i = 100; i < 300; ++i) ASSERT_EQ(entry(*tail, i, 100), 25) << i;
    EXPECT_EQ(entry(*tail, 99, 100), 149);  // the front still rises to just below the peak
}

TEST(FlashTable, ClampsOfLuminositiesAndQualities) {
    // Negative luminosities are 0, qualities below 0.00001 are 0.00001.
    auto clamped = buildFlashTable(50, flash(-1, -2, 20, 0.5, -3, 0));
    auto expected = buildFlashTable(50, flash(0, 0, 20, 0.5, 0.00001, 0.00001));
    ASSERT_TRUE(clamped && expected);
    for (uint32_t i = 0; i < 50; ++i) ASSERT_EQ(0, std::memcmp(clamped->row(i), expected->row(i), 256)) << i;
    EXPECT_FALSE(buildFlashTable(2, flash(1, 1, 1, 1, 1, 1)));
    EXPECT_FALSE(buildFlashTable(0, flash(1, 1, 1, 1, 1, 1)));
    auto three = buildFlashTable(3, flash(1, 0, 1, 1, 0.5, 0.5));
    ASSERT_TRUE(three);
    EXPECT_EQ(entry(*three, 0, 100), 100);
    EXPECT_EQ(entry(*three, 1, 100), 200);
    EXPECT_EQ(entry(*three, 2, 100), 0);
}

// Whatever a script can give: the tables exist and hold defined values (under
// the sanitizers: no value that is not finite ever reaches an integer).
TEST(ToneTables, ExtremeParametersGiveDefinedTables) {
    const double extremes[] = {DBL_MAX, -DBL_MAX, kInf, -kInf, kNaN, 0.0, 1e-300, 1e300};
    for (double e : extremes) {
        SCOPED_TRACE(e);
        for (int field = 0; field < 3; ++field) {
            FadeChannel c{30, 0.5, 0.1};
            double* f[] = {&c.median, &c.swing, &c.quality};
            *f[field] = e;
            auto a = buildFadeTable(60, c), b = buildFadeTable(60, c);
            ASSERT_TRUE(a && b);
            for (uint32_t i = 0; i < 60; ++i) ASSERT_EQ(0, std::memcmp(a->row(i), b->row(i), 256));
        }
        for (int field = 0; field < 6; ++field) {
            FlashChannel c = flash(1, 0.5, 30, 2, 0.05, 0.05);
            double* f[] = {&c.initialLuminosity, &c.finishLuminosity, &c.median, &c.swing, &c.frontQuality, &c.tailQuality};
            *f[field] = e;
            ASSERT_TRUE(buildFlashTable(60, c));
        }
        FadeChannel all{e, e, e};
        ASSERT_TRUE(buildFadeTable(60, all));
        FlashChannel every = flash(e, e, e, e, e, e);
        ASSERT_TRUE(buildFlashTable(60, every));
    }
    // A huge initial luminosity saturates, a huge swing too.
    auto bright = buildFlashTable(60, flash(DBL_MAX, DBL_MAX, 30, DBL_MAX, 0.05, 0.05));
    EXPECT_EQ(entry(*bright, 0, 1), 255);
    EXPECT_EQ(entry(*bright, 59, 1), 255);
    EXPECT_EQ(entry(*bright, 0, 0), 0);
}

TEST(ToneTables, EternalEffectsBuildNoHugeTables) {
    // The compiler limits fade-out and flash to 15000 frames; beyond any sane
    // size nothing is built and the effect freezes the view instead.
    EXPECT_FALSE(buildFadeTable(4294967295u, kLinear));
    EXPECT_FALSE(buildFlashTable(4294967295u, flash(1, 0, 5, 1, 1, 1)));
    auto longest = buildFadeTable(15000, kLinear);
    ASSERT_TRUE(longest);
    EXPECT_EQ(entry(*longest, 7500, 200), int(200 * (1 - 7500 / 14999.0)));
}

TEST(MatrixTransition, WritesEveryPixelFromTheCanvas) {
    FadeOutTransition fade(100, kLinear, FadeChannel{0, 0, 0}, kLinear);
    ASSERT_TRUE(fade.redTable() && fade.greenTable() && fade.blueTable());
    DisplayBuffer canvas(Rect{0, 0, 5, 4}), target(Rect{0, 0, 5, 4});
    fillWith(canvas, [](int32_t x, int32_t y) { return 0xFF000000u | scramble(uint32_t(x * 31 + y)) >> 8; });
    fillSolid(target, 0x00777777);
    const std::vector<uint32_t> canvasBefore = snapshot(canvas);
    for (uint32_t frame : {0u, 33u, 99u, 150u}) {
        fade.apply(frame, target, canvas);
        const uint32_t row = frame < 99 ? frame : 99;  // frames past the end use the last row
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                const uint32_t c = canvas.pixel(x, y);
                const auto ch = [&](int shift) {
                    return uint32_t(std::trunc(((c >> shift) & 255) * (1.0 - row / 99.0))) << shift;
                };
                ASSERT_EQ(target.pixel(x, y), ch(16) | ch(8) | ch(0)) << frame;  // byte 3 is 0
            }
    }
    EXPECT_EQ(snapshot(canvas), canvasBefore);  // the canvas is only read
}

TEST(MatrixTransition, OtherGeometryOrNoTablesLeaveTheTargetAlone) {
    FadeOutTransition fade(10, kLinear, kLinear, kLinear);
    DisplayBuffer canvas(Rect{0, 0, 6, 6});
    fillSolid(canvas, 0x808080);
    for (DisplayBuffer* t : {new DisplayBuffer(Rect{0, 0, 6, 5}), new DisplayBuffer(Rect{0, 0, 5, 6}),
                             new DisplayBuffer(Rect{0, 0, 6, 6}, 6 * 4 + 4)}) {
        fillSolid(*t, 0x123456);
        fade.apply(5, *t, canvas);
        EXPECT_TRUE(allPixels(*t, 0x123456));
        delete t;
    }
    NoPixels none;
    DisplayBuffer target(Rect{0, 0, 6, 6});
    fillSolid(target, 0x123456);
    fade.apply(1, target, none);
    fade.apply(1, none, canvas);
    EXPECT_TRUE(allPixels(target, 0x123456));
    // Too short to have tables: the view freezes.
    FadeOutTransition one(1, kLinear, kLinear, kLinear);
    FlashTransition two(2, flash(1, 0, 1, 1, 1, 1), flash(1, 0, 1, 1, 1, 1), flash(1, 0, 1, 1, 1, 1));
    EXPECT_EQ(one.redTable(), nullptr);
    EXPECT_EQ(two.blueTable(), nullptr);
    one.apply(0, target, canvas);
    two.apply(1, target, canvas);
    EXPECT_TRUE(allPixels(target, 0x123456));
}

TEST(Transitions, ClearBlacksOutAtTheFirstFrameVoidNever) {
    DisplayBuffer canvas(Rect{0, 0, 3, 3}), target(Rect{0, 0, 3, 3});
    fillSolid(canvas, 0x445566);
    ClearTransition shade(50);
    VoidTransition screen(50);
    EXPECT_EQ(shade.length(), 50u);
    EXPECT_EQ(screen.length(), 50u);
    fillSolid(target, 0x010203);
    screen.apply(0, target, canvas);
    screen.apply(49, target, canvas);
    EXPECT_TRUE(allPixels(target, 0x010203));
    shade.apply(1, target, canvas);
    EXPECT_TRUE(allPixels(target, 0x010203));
    shade.apply(0, target, canvas);
    EXPECT_TRUE(allPixels(target, 0));
    fillSolid(target, 0x010203);
    shade.apply(49, target, canvas);
    EXPECT_TRUE(allPixels(target, 0x010203));
}

}  // namespace
