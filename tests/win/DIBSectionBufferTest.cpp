/*
 * Checks that a GDI-backed pixel buffer takes its size from its placement, hands out top-down
 * 32-bit pixels, clamps its clip rectangle and copies itself to a target context. The tests make
 * buffers from the screen's context, read or write pixels between lock and unlock through two
 * small helpers, and compare them with what GDI drew or present copied. Placements are in the
 * target's coordinates, while clip rectangles and locked pixels count from the buffer's own
 * corner.
 */
#include "buffers/win/DIBSectionBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A screen-compatible device context for the buffers to be made from.
class ScreenDC {
public:
    ScreenDC() : dc(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, dc); }
    HDC dc;
};

// Pitch counts bytes, so in a 100-wide buffer pixel (3, 2) lies at 2 * 400 + 3 * 4 = 812.
// Coordinates are not checked: callers must stay inside the lock's width and height.
uint32_t pixelAt(const PixelLock& lock, int x, int y) {
    uint32_t value;
    std::memcpy(&value, lock.bits + y * lock.pitch + x * 4, 4);
    return value;
}

void setPixel(const PixelLock& lock, int x, int y, uint32_t value) {
    std::memcpy(lock.bits + y * lock.pitch + x * 4, &value, 4);
}

TEST(DIBSectionBuffer, HasTheSizeOfItsPlacementWithTopDownRowsAndStartsBlack) {
    ScreenDC screen;
    DIBSectionBuffer buffer(screen.dc, Rect{10, 20, 110, 70});
    EXPECT_EQ(buffer.placement(), (Rect{10, 20, 110, 70}));
    Rect clip;
    ASSERT_TRUE(buffer.clipRect(clip));
    EXPECT_EQ(clip, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(buffer.presentation(), Presentation::Gdi);

    PixelLock lock;
    buffer.lock(lock);
    ASSERT_NE(lock.bits, nullptr);
    EXPECT_EQ(lock.width, 100);
    EXPECT_EQ(lock.height, 50);
    EXPECT_EQ(lock.pitch, 400);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(pixelAt(lock, x, y), 0u);
    buffer.unlock(lock);

    // GDI drawing through the buffer's context reaches the same pixels, row 0 on top.
    HDC dc = static_cast<HDC>(buffer.getDC());
    ASSERT_NE(dc, nullptr);
    // RECT leaves out its right and bottom edges, so this covers row 0 alone, from x 0 to 99.
    RECT top = {0, 0, 100, 1};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &top, red);
    DeleteObject(red);
    buffer.releaseDC(dc);
    buffer.lock(lock);
    // A COLORREF keeps red in its low byte, but the pixel holds it in bits 16 to 23. The mask
    // drops the top byte, which is no part of the colour.
    EXPECT_EQ(pixelAt(lock, 0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixelAt(lock, 99, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixelAt(lock, 0, 1), 0u);
    buffer.unlock(lock);

    buffer.clear();
    buffer.lock(lock);
    EXPECT_EQ(pixelAt(lock, 0, 0), 0u);
    buffer.unlock(lock);
}

TEST(DIBSectionBuffer, AnInvertedPlacementGivesABufferWithoutPixels) {
    ScreenDC screen;
    for (Rect placement : {Rect{50, 0, 10, 10}, Rect{0, 50, 10, 10}, Rect{5, 5, 5, 5}}) {
        DIBSectionBuffer buffer(screen.dc, placement);
        PixelLock lock;
        buffer.lock(lock);
        EXPECT_EQ(lock.bits, nullptr);
        EXPECT_EQ(lock.width, 0);
        EXPECT_EQ(lock.height, 0);
        EXPECT_EQ(lock.pitch, 0);
        buffer.unlock(lock);
        buffer.clear();
        PaintTarget target{screen.dc, nullptr};
        EXPECT_EQ(buffer.present(target), 0);
    }
}

TEST(DIBSectionBuffer, ClampsItsClipRectangleToTheBuffer) {
    ScreenDC screen;
    DIBSectionBuffer buffer(screen.dc, Rect{0, 0, 640, 480});
    // Right and bottom before left and top are raised to them, leaving an empty rectangle; one
    // wholly outside collapses onto the far corner, 640, 480.
    struct Case {
        Rect asked, clamped;
    } cases[] = {
        {{-10, -10, 5000, 5000}, {0, 0, 640, 480}},
        {{100, 50, 20, 10}, {100, 50, 100, 50}},
        {{700, 500, 800, 600}, {640, 480, 640, 480}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        buffer.setClipRect(c.asked);
        Rect clip;
        buffer.clipRect(clip);
        EXPECT_EQ(clip, c.clamped) << c.asked.left << "," << c.asked.top;
    }
}

TEST(DIBSectionBuffer, PresentCopiesTheClipRectangleToItsPlacement) {
    ScreenDC screen;
    DIBSectionBuffer window(screen.dc, Rect{0, 0, 200, 100});  // stands in for the window
    DIBSectionBuffer canvas(screen.dc, Rect{30, 20, 90, 60});   // 60 x 40 at (30, 20)
    PixelLock lock;
    canvas.lock(lock);
    // Rows are 60 wide and step by 64, so each pixel gets its own value and a shifted copy would
    // show.
    for (int y = 0; y < lock.height; ++y)
        for (int x = 0; x < lock.width; ++x) setPixel(lock, x, y, 0x00123456u + static_cast<uint32_t>(x + y * 64));
    canvas.unlock(lock);
    // In window coordinates this is 10 + 30 to 50 + 30 across and 5 + 20 to 30 + 20 down, the area
    // tested below.
    canvas.setClipRect(Rect{10, 5, 50, 30});

    PaintTarget target{window.getDC(), nullptr};
    EXPECT_NE(canvas.present(target), 0);
    // GDI may batch its drawing, so it must be flushed before the pixels are read from memory.
    GdiFlush();
    window.lock(lock);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            bool inside = x >= 40 && x < 80 && y >= 25 && y < 50;
            uint32_t expected = inside ? 0x00123456u + static_cast<uint32_t>((x - 30) + (y - 20) * 64) : 0u;
            ASSERT_EQ(pixelAt(lock, x, y) & 0xFFFFFF, expected) << x << "," << y;
        }
    }
    window.unlock(lock);
}

}  // namespace
