#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "buffers/MemoryBuffer.h"
#include "engine/AttractorPainter.h"
#include "tests/engine/EngineTestSupport.h"

using namespace enginetest;

namespace {

const ColorAnimation kStill{0, 1, 0, 1};     // energy 0: the step-2 cycle for every divergence
const ColorAnimation kRising{1, 1, 0, 1};    // amplitude 0 at d = 0 up to 1 at d = 255

DivergenceMap constantMap(uint32_t w, uint32_t h, uint8_t value) {
    DivergenceMap m(new uint8_t[size_t(w) * h]);
    std::memset(m.get(), value, size_t(w) * h);
    return m;
}

TEST(AttractorPainter, BlackCanvasClimbsThroughTheCycle) {
    DisplayBuffer canvas(Rect{0, 0, 6, 4});
    AttractorPainter painter(1000, constantMap(6, 4, 77), 6, 4, kStill, kStill, kStill);
    // Even values climb by 2 to 254, then 255, then fall through odd values by 2 to 1, then 0.
    const struct {
        int frames;
        uint32_t value;
    } steps[] = {{1, 0x020202}, {126, 0xFEFEFE}, {1, 0xFFFFFF}, {1, 0xFDFDFD}, {126, 0x010101}, {1, 0}, {1, 0x020202}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.frames; ++i) painter.paint(canvas);
        EXPECT_TRUE(allPixels(canvas, s.value)) << std::hex << s.value;
    }
}

// One frame of the painter over a canvas of scrambled pixels, pixel by pixel
// against its own tables.
void expectEachChannelFollowsItsOwnTable(const std::vector<uint8_t>& map, uint32_t w, uint32_t h,
                                         const ColorAnimation& red, const ColorAnimation& green,
                                         const ColorAnimation& blue, const char* what) {
    DivergenceMap owned(new uint8_t[w * h]);
    std::memcpy(owned.get(), map.data(), w * h);
    AttractorPainter painter(5, std::move(owned), w, h, red, green, blue);
    DisplayBuffer canvas(Rect{0, 0, int32_t(w), int32_t(h)});
    fillWith(canvas, [](int32_t x, int32_t y) { return scramble(uint32_t(y * 1000 + x + 7)); });
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<uint32_t> before = snapshot(canvas);
        painter.paint(canvas);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t k = 0; k < w; ++k) {
                const uint8_t d = map[y * w + k];
                const uint32_t x = w - 1 - k;  // map column k lands on pixel column w - 1 - k
                const uint32_t old = before[y * w + x];
                const uint32_t expected = uint32_t(painter.redTable()->rows[d][(old >> 16) & 255]) << 16 |
                                          uint32_t(painter.greenTable()->rows[d][(old >> 8) & 255]) << 8 |
                                          painter.blueTable()->rows[d][old & 255];  // byte 3 becomes 0
                ASSERT_EQ(canvas.pixel(int32_t(x), int32_t(y)), expected) << what << " " << x << "," << y;
            }
    }
}

TEST(AttractorPainter, EachChannelFollowsItsOwnTableThroughTheMirroredMap) {
    const uint32_t w = 37, h = 11;
    std::vector<uint8_t> map(w * h);
    for (uint32_t i = 0; i < w * h; ++i) map[i] = uint8_t(scramble(i));
    expectEachChannelFollowsItsOwnTable(map, w, h, ColorAnimation{0.9, 2, 0.3, 1.5}, ColorAnimation{0.4, 0.5, 1, 0.7},
                                        ColorAnimation{2, 3, 0, 3}, "scrambled");
}

// Rows wider than the fast forms' runs, with the rows of value 85 (amplitude
// 0.6 x 1/4 for the first animation), which have no multiplier, on no pixel,
// on a few and on every one.
TEST(AttractorPainter, EveryWayOfPaintingFollowsTheTables) {
    const uint32_t w = 130, h = 5;
    const ColorAnimation first{0.6, 1, 0, 1}, second{0.4, 2, 1, 1.5}, third{0.05, 1, 0, 1.5};
    struct Case {
        const char* what;
        uint32_t every;  // one pixel in this many has value 85 (0: none)
    };
    for (const Case& c : {Case{"no pixel of 85", 0}, Case{"a few of 85", 40}, Case{"all of 85", 1}}) {
        std::vector<uint8_t> map(w * h);
        for (uint32_t i = 0; i < w * h; ++i) {
            const uint8_t other = uint8_t(scramble(i + 5) % 200 + 90);  // 90 .. 289 wrapped, never 85
            map[i] = c.every != 0 && i % c.every == 0 ? 85 : other;
        }
        expectEachChannelFollowsItsOwnTable(map, w, h, first, second, third, c.what);
    }
}

TEST(AttractorPainter, PyramidNearTheLeftEdgeShowsNearTheRightEdge) {
    // A small diamond at x = 5: only its pixels (divergence above 0) climb faster.
    const PyramidParams p{{0, 0, 0, 0, 0}, 1, 5, 10, 25.5, 25.5, 1, 1, false};
    const uint32_t w = 60, h = 20;
    AttractorPainter painter(1, buildPyramidMap(w, h, p), w, h, kRising, kRising, kRising);
    DisplayBuffer canvas(Rect{0, 0, int32_t(w), int32_t(h)});
    fillSolid(canvas, 0x646464);  // 100 in every channel
    painter.paint(canvas);
    EXPECT_EQ(canvas.pixel(w - 1 - 5, 10), 0xC8C8C8u);  // amplitude 1 at the top: 100 -> 200
    EXPECT_EQ(canvas.pixel(5, 10), 0x666666u);          // divergence 0 there: 100 -> 102
    EXPECT_EQ(canvas.pixel(w - 1, 10), canvas.pixel(w - 1 - 10, 10));  // symmetric about the top
}

TEST(AttractorPainter, OtherGeometryOrNoPixelsIsLeftAlone) {
    AttractorPainter painter(1, constantMap(10, 8, 200), 10, 8, kRising, kRising, kRising);
    for (Rect r : {Rect{0, 0, 11, 8}, Rect{0, 0, 10, 7}, Rect{0, 0, 9, 9}, Rect{0, 0, 80, 1}}) {
        DisplayBuffer canvas(r);
        fillSolid(canvas, 0x00102030);
        painter.paint(canvas);
        EXPECT_TRUE(allPixels(canvas, 0x00102030)) << r.right << "x" << r.bottom;
    }
    NoPixels none;
    painter.paint(none);
    // A painter without a map (the map could not be built) takes its frames and draws nothing.
    AttractorPainter empty(3, nullptr, 10, 8, kRising, kRising, kRising);
    DisplayBuffer canvas(Rect{0, 0, 10, 8});
    fillSolid(canvas, 0x00102030);
    empty.paint(canvas);
    EXPECT_TRUE(allPixels(canvas, 0x00102030));
    // The zero-sized mirror of a buffer without pixels gives a pointer but no rows.
    MemoryBuffer mirror(none, false);
    AttractorPainter zero(1, nullptr, 0, 0, kRising, kRising, kRising);
    zero.paint(mirror);
}

TEST(AttractorPainter, PitchGapIsNeverTouched) {
    const int32_t w = 9, h = 5, pitch = w * 4 + 12;
    DisplayBuffer canvas(Rect{0, 0, w, h}, pitch);
    ASSERT_EQ(canvas.pitch(), pitch);
    PixelLock l;
    canvas.lock(l);
    std::memset(l.bits, 0xAB, size_t(pitch) * h);
    canvas.unlock(l);
    AttractorPainter painter(1, constantMap(w, h, 9), w, h, kRising, kStill, kRising);
    painter.paint(canvas);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t g = w * 4; g < pitch; ++g) ASSERT_EQ(canvas.bits()[y * pitch + g], 0xAB);
        EXPECT_EQ(canvas.pixel(0, y) >> 24, 0u);  // byte 3 is written 0
    }
}

}  // namespace
