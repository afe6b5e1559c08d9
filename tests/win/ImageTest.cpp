// The show's pictures as the module carries them, and the GDI drawing of the show's window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "buffers/win/DIBSectionBuffer.h"
#include "exhibition/BitmapIds.h"
#include "exhibition/FrameStyle.h"
#include "exhibition/win/Image.h"
#include "exhibition/win/WindowExhibitionHost.h"

namespace {

// Draws pictures, fills, tiles and text into bitmaps in memory and compares the pixels read back
// with the expected colours. Drawing goes through a buffer's device context and reading through
// its lock, with GDI flushed in between. Tests that need the module's bitmaps ask here first and
// are skipped without them. The fixture at the end pairs a window that is never shown with a
// canvas of the same size, so the host's painting can be read without a visible screen.
bool moduleHasBitmaps() {
    return FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kBackgroundBitmap), MAKEINTRESOURCEA(2)) !=
           nullptr;
}

// GDI may hold drawing back in a batch, so it is flushed before the memory is read. The top byte
// is masked off, which leaves 0xRRGGBB. A buffer without bits reads as 0, the same as black.
uint32_t pixelAt(Buffer& buffer, int x, int y) {
    GdiFlush();
    PixelLock lock;
    buffer.lock(lock);
    uint32_t value = 0;
    if (lock.bits) std::memcpy(&value, lock.bits + y * lock.pitch + x * 4, 4);
    buffer.unlock(lock);
    return value & 0xFFFFFF;
}

TEST(Image, EveryPictureOfTheShowHasItsSize) {
    if (!moduleHasBitmaps()) GTEST_SKIP() << "the module carries no pictures yet";
    HINSTANCE module = GetModuleHandleA(nullptr);
    struct Case {
        int id, width, height;
    } cases[] = {
        {kBackgroundBitmap, 150, 150}, {kLogoBitmap, 213, 50}, {kLoadingBitmap, 154, 91}, {kNoPictureBitmap, 77, 76},
    };
    for (const Case& c : cases) {
        Image image(module, c.id);
        EXPECT_TRUE(image.isLoaded()) << c.id;
        EXPECT_EQ(image.width(), c.width) << c.id;
        EXPECT_EQ(image.height(), c.height) << c.id;
    }
    // The frame table states the size of each piece apart from the bitmaps, so the two are
    // compared for every style.
    for (int style = 0; style < FrameStyle::kStyles; ++style) {
        for (const FrameStyle::Picture& piece : FrameStyle::style(style).pieces) {
            Image image(module, static_cast<int>(piece.bitmapId));
            EXPECT_EQ(image.width(), piece.width) << piece.bitmapId;
            EXPECT_EQ(image.height(), piece.height) << piece.bitmapId;
        }
    }
}

TEST(Image, AMissingBitmapGivesAnImageOfSizeZeroThatDrawsNothing) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    Image image(module, 31999);
    EXPECT_FALSE(image.isLoaded());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    HDC screen = GetDC(nullptr);
    DIBSectionBuffer target(screen, Rect{0, 0, 8, 8});
    // The screen's context served to create the buffer and can go at once; drawing uses the
    // buffer's own.
    ReleaseDC(nullptr, screen);
    image.draw(static_cast<HDC>(target.getDC()), 0, 0);
    EXPECT_EQ(pixelAt(target, 0, 0), 0u);
}

TEST(Image, TheKeyColourOfTheLogoIsTransparent) {
    if (!moduleHasBitmaps()) GTEST_SKIP() << "the module carries no pictures yet";
    HINSTANCE module = GetModuleHandleA(nullptr);
    Image opaque(module, kLogoBitmap);
    // The same colour in two byte orders: 46 is 0x2E and 130 is 0x82, so this GDI value holds red
    // in its lowest byte, while the pixel in memory reads 0x2E8200 with red on top.
    Image keyed(module, kLogoBitmap, RGB(46, 130, 0));
    HDC screen = GetDC(nullptr);
    DIBSectionBuffer plain(screen, Rect{0, 0, 213, 50});
    DIBSectionBuffer masked(screen, Rect{0, 0, 213, 50});
    ReleaseDC(nullptr, screen);
    opaque.draw(static_cast<HDC>(plain.getDC()), 0, 0);
    keyed.draw(static_cast<HDC>(masked.getDC()), 0, 0);
    int keyPixels = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 213; ++x) {
            uint32_t drawn = pixelAt(plain, x, y);
            if (drawn == 0x2E8200) {
                ++keyPixels;
                // The masked buffer starts black, so 0 means that the pixel was left untouched.
                // All other pixels must be the same as in the drawing without a key.
                ASSERT_EQ(pixelAt(masked, x, y), 0u) << x << "," << y;
            } else {
                ASSERT_EQ(pixelAt(masked, x, y), drawn) << x << "," << y;
            }
        }
    }
    // Without a single pixel of the key colour the loop above would pass and prove nothing about
    // transparency.
    EXPECT_GT(keyPixels, 0);
}

// Every pixel of a buffer, read under one lock.
std::vector<uint32_t> pixelsOf(Buffer& buffer, int width, int height) {
    GdiFlush();
    PixelLock lock;
    buffer.lock(lock);
    // Stays empty when the buffer has no bits; drawKeyed then reports a share of 0 and does not
    // divide by zero.
    std::vector<uint32_t> out;
    if (lock.bits)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t value = 0;
                std::memcpy(&value, lock.bits + y * lock.pitch + x * 4, 4);
                out.push_back(value & 0xFFFFFF);
            }
    buffer.unlock(lock);
    return out;
}

// The share of a picture's pixels that its key colour leaves transparent
// (drawn black on a black buffer), and whether any pixel of the key colour
// itself was drawn: a fringe of it would show as a green outline.
struct KeyedDrawing {
    double transparentShare = 0;
    bool keyColourDrawn = false;
};

KeyedDrawing drawKeyed(const Image& image, const Image& opaque) {
    HDC screen = GetDC(nullptr);
    DIBSectionBuffer masked(screen, Rect{0, 0, image.width(), image.height()});
    DIBSectionBuffer plain(screen, Rect{0, 0, image.width(), image.height()});
    ReleaseDC(nullptr, screen);
    image.draw(static_cast<HDC>(masked.getDC()), 0, 0);
    opaque.draw(static_cast<HDC>(plain.getDC()), 0, 0);
    const std::vector<uint32_t> drawn = pixelsOf(masked, image.width(), image.height());
    KeyedDrawing out;
    size_t transparent = 0;
    for (uint32_t p : drawn) {
        // Black pixels that belong to the picture itself are counted too. That does no harm where
        // the share is compared between sizes of the same picture.
        if (p == 0) ++transparent;
        if (p == 0x2E8200) out.keyColourDrawn = true;
    }
    out.transparentShare = drawn.empty() ? 0 : double(transparent) / double(drawn.size());
    return out;
}

TEST(Image, APictureForAHigherDpiGrowsByDpiOver96AndKeepsItsKeyTransparent) {
    if (!moduleHasBitmaps()) GTEST_SKIP() << "the module carries no pictures yet";
    HINSTANCE module = GetModuleHandleA(nullptr);
    Image base(module, kLogoBitmap, RGB(46, 130, 0));
    Image baseOpaque(module, kLogoBitmap);
    const KeyedDrawing atBase = drawKeyed(base, baseOpaque);
    // Makes sure that the picture has a real transparent part, without which the comparison of
    // shares below would say little.
    ASSERT_GT(atBase.transparentShare, 0.05);
    struct Case {
        // Sizes are rounded to the nearest pixel, with halves going up: at 120 the width is 213 *
        // 1.25 = 266.25, so 266, and the height 62.5, so 63; at 144 the width 319.5 becomes 320.
        int dpi, width, height;
    } cases[] = {
        {96, 213, 50}, {120, 266, 63}, {144, 320, 75}, {192, 426, 100},
        {0, 213, 50},  // a dpi the system did not give: the picture's own size
    };
    for (const Case& c : cases) {
        Image keyed(module, kLogoBitmap, RGB(46, 130, 0), ImageDpi{c.dpi});
        Image opaque(module, kLogoBitmap, ImageDpi{c.dpi});
        EXPECT_EQ(keyed.width(), c.width) << c.dpi;
        EXPECT_EQ(keyed.height(), c.height) << c.dpi;
        EXPECT_EQ(opaque.width(), c.width) << c.dpi;
        EXPECT_EQ(opaque.height(), c.height) << c.dpi;
        const KeyedDrawing grown = drawKeyed(keyed, opaque);
        EXPECT_FALSE(grown.keyColourDrawn) << c.dpi;
        // The share is compared and not the count, since the number of pixels grows with the
        // square of the scale. The tolerance leaves room for edges that shift a little when the
        // picture is resized.
        EXPECT_NEAR(grown.transparentShare, atBase.transparentShare, 0.03) << c.dpi;
    }
}

class HostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TilbexHostTest";
        // Runs again for the second test, when the class already exists and the call fails. Its
        // result is not looked at; the window's creation below is what gets checked.
        RegisterClassA(&windowClass);
        // A popup without border or caption, so its client area is the full 300 by 200 and matches
        // the canvas.
        window = CreateWindowExA(0, "TilbexHostTest", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        HDC screen = GetDC(nullptr);
        canvas.reset(new DIBSectionBuffer(screen, Rect{0, 0, 300, 200}));
        ReleaseDC(nullptr, screen);
    }
    void TearDown() override { DestroyWindow(window); }
    // Joins the canvas's context to the window: what the host paints lands in memory, where
    // pixelAt can read it.
    PaintTarget target() { return PaintTarget{canvas->getDC(), window}; }

    HWND window = nullptr;
    std::unique_ptr<DIBSectionBuffer> canvas;
};

TEST_F(HostWindow, FillsWithTheShowsColoursAndWritesBlackText) {
    WindowExhibitionHost host(GetModuleHandleA(nullptr), window);
    EXPECT_EQ(host.clientRect(), (Rect{0, 0, 300, 200}));
    host.fillRect(target(), Rect{10, 10, 290, 190}, 0x00FFEEDDu);
    // Right and bottom edges are exclusive: 289,189 is filled and 290,189 is not. The value comes
    // back as it was given, so the host takes colours as 0xRRGGBB; read as a GDI colour it would
    // have come out as 0xDDEEFF.
    EXPECT_EQ(pixelAt(*canvas, 10, 10), 0xFFEEDDu);
    EXPECT_EQ(pixelAt(*canvas, 289, 189), 0xFFEEDDu);
    EXPECT_EQ(pixelAt(*canvas, 9, 10), 0u);
    EXPECT_EQ(pixelAt(*canvas, 290, 189), 0u);

    host.drawText(target(), "Loading...", 20, 20);
    // The area lies inside the filled rectangle, so black there can come only from the letters.
    // The limit is low because the number of fully black pixels depends on the font.
    int dark = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 120; ++x) dark += pixelAt(*canvas, x, y) == 0 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

TEST_F(HostWindow, TilesFromTheAreasCornerAndLeavesTheExcludedRectangleAlone) {
    if (!moduleHasBitmaps()) GTEST_SKIP() << "the module carries no pictures yet";
    WindowExhibitionHost host(GetModuleHandleA(nullptr), window);
    int32_t w = 0, h = 0;
    host.imageSize(8496, w, h);  // a wall tile of 85 x 85
    ASSERT_EQ(w, 85);
    ASSERT_EQ(h, 85);
    host.fillRect(target(), Rect{0, 0, 300, 200}, 0x00FF00FFu);
    Rect hole{100, 50, 200, 150};
    host.tileImage(target(), 8496, Rect{0, 0, 300, 200}, &hole);
    EXPECT_EQ(pixelAt(*canvas, 150, 100), 0xFF00FFu);
    EXPECT_EQ(pixelAt(*canvas, 100, 50), 0xFF00FFu);
    EXPECT_NE(pixelAt(*canvas, 99, 50), 0xFF00FFu);
    // The pattern repeats every tile from the top-left corner.
    for (int y = 0; y < 40; y += 7) {
        for (int x = 0; x < 80; x += 7) {
            // 170 is two tiles of 85. The samples keep clear of the hole: shifted right they stay
            // above its top at 50, and shifted down they stay left of its edge at 100, because x
            // ends at 77.
            EXPECT_EQ(pixelAt(*canvas, x, y), pixelAt(*canvas, x + 170, y)) << x << "," << y;
            EXPECT_EQ(pixelAt(*canvas, x, y), pixelAt(*canvas, x, y + 85)) << x << "," << y;
        }
    }

    // A clipped picture stays inside its clip.
    host.fillRect(target(), Rect{0, 0, 300, 200}, 0x00FF00FFu);
    Rect clip{10, 10, 20, 20};
    host.drawImage(target(), kNoPictureBitmap, 0, 0, &clip);
    // Both points lie within the 77 by 76 picture drawn from 0,0 but outside the clip from 10 to
    // 20, so they would be painted over if the clip were ignored.
    EXPECT_EQ(pixelAt(*canvas, 5, 5), 0xFF00FFu);
    EXPECT_EQ(pixelAt(*canvas, 25, 25), 0xFF00FFu);
}

}  // namespace
