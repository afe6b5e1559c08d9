/*
 * Tests how a pixel buffer in memory is filled from its parent and copied back to it, including
 * parents with no pixels or with padded rows. A MemoryBuffer copies its parent at construction
 * when its second argument is true, takes the parent's pixels again on pull() and writes its own
 * back on present().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "buffers/MemoryBuffer.h"
#include "tests/support/NoPixelsBuffer.h"

namespace {

// Gives a pixel the value seed + y * 1000 + x, so that a shifted row or column shows up. Rows are
// stepped by pitch, which counts bytes, not pixels.
void fill(DisplayBuffer& b, uint32_t seed) {
    PixelLock l;
    b.lock(l);
    for (int y = 0; y < l.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(l.bits + y * l.pitch);
        for (int x = 0; x < l.width; ++x) row[x] = seed + uint32_t(y * 1000 + x);
    }
    b.unlock(l);
}

TEST(DisplayBuffer, NegativePlacementGivesNoPixels) {
    DisplayBuffer b(Rect{10, 10, 5, 40});
    PixelLock l;
    b.lock(l);
    // The right edge 5 lies left of 10, and that alone empties the buffer: the height is 0 too,
    // although 10 to 40 would give 30 rows.
    EXPECT_EQ(l.bits, nullptr);
    EXPECT_EQ(l.width, 0);
    EXPECT_EQ(l.height, 0);
    EXPECT_EQ(l.pitch, 0);
    EXPECT_EQ(b.placement(), (Rect{10, 10, 5, 40}));
}

TEST(DisplayBuffer, ClipIsClamped) {
    DisplayBuffer b(Rect{0, 0, 640, 480});
    struct Case { Rect in, out; } cases[] = {
        {{-10, -10, 5000, 5000}, {0, 0, 640, 480}},
        {{100, 50, 20, 10}, {100, 50, 100, 50}},   // right < left: empty
        {{700, 500, 800, 600}, {640, 480, 640, 480}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        // A right or bottom edge that falls short of the left or top is raised to it, so an empty
        // clip keeps its corner.
        b.setClipRect(c.in);
        Rect r;
        ASSERT_TRUE(b.clipRect(r));
        EXPECT_EQ(r, c.out);
    }
}

TEST(MemoryBuffer, ParentWithoutPixels) {
    NoPixelsBuffer parent;  // like a window buffer whose DIB section failed
    MemoryBuffer m(parent, true);
    EXPECT_EQ(m.width(), 0);
    EXPECT_EQ(m.height(), 0);
    EXPECT_EQ(m.pitch(), 0);
    PixelLock l;
    m.lock(l);
    EXPECT_NE(l.bits, nullptr);  // one byte is held, but no rows
    EXPECT_EQ(l.height, 0);
    // These calls carry no expectation: it is enough that they return with no rows to copy.
    m.pull();
    m.present(PaintTarget{});
    m.clear();
}

TEST(MemoryBuffer, CopiesAndPresentsWholeFrames) {
    DisplayBuffer parent(Rect{5, 5, 37, 29});
    fill(parent, 7);
    MemoryBuffer m(parent, true);
    // The size is 37 - 5 by 29 - 5, and the placement starts at the origin whatever the parent's
    // offset.
    EXPECT_EQ(m.width(), 32);
    EXPECT_EQ(m.height(), 24);
    EXPECT_EQ(m.placement(), (Rect{0, 0, 32, 24}));
    EXPECT_EQ(0, std::memcmp(m.bits(), parent.bits(), size_t(parent.pitch()) * parent.height()));

    MemoryBuffer blank(parent, false);
    blank.clear();
    blank.present(PaintTarget{});
    EXPECT_EQ(parent.pixel(3, 4), 0u);
    fill(parent, 99);
    blank.pull();
    PixelLock l;
    blank.lock(l);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(l.bits + 4 * l.pitch)[3], 99u + 4003u);
}

TEST(MemoryBuffer, WidePitchCopiesRowByRowAndKeepsTheGap) {
    const int32_t pitch = 10 * 4 + 12;
    DisplayBuffer parent(Rect{0, 0, 10, 6}, pitch);
    // A row is 40 bytes of pixels and a gap of 12, so 52 in all.
    ASSERT_EQ(parent.pitch(), pitch);
    // Mark the bytes past each row: no copy may touch them.
    PixelLock l;
    parent.lock(l);
    for (int y = 0; y < 6; ++y) std::memset(l.bits + y * pitch + 40, 0xAB, 12);
    parent.unlock(l);
    fill(parent, 1);

    MemoryBuffer m(parent, true);
    m.clear();
    m.present(PaintTarget{});
    parent.lock(l);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(reinterpret_cast<uint32_t*>(l.bits + y * pitch)[x], 0u);
        for (int k = 0; k < 12; ++k) EXPECT_EQ(l.bits[y * pitch + 40 + k], 0xAB) << "row " << y;
    }
    parent.unlock(l);
}

}  // namespace
