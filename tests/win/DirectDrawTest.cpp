/*
 * Runs the DirectDraw loader and the buffer built on it against a real display: the loader must
 * give a DirectDraw object, and a buffer made for a window must give 32-bit pixels, clear them,
 * present them and clamp its clip rectangle. The buffer tests create the window before the buffer,
 * so the buffer is destroyed first, while its window still exists.
 */
#include "buffers/win/DirectDrawBuffer.h"
#include "buffers/win/DirectDrawLoader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A plain visible window for the buffers to show in.
class TestWindow {
public:
    TestWindow(int width, int height) {
        // Registering the name again in the same process fails, but the class from the first
        // window stays registered and serves the later ones.
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TilbexDirectDrawTest";
        RegisterClassA(&windowClass);
        handle = CreateWindowExA(0, "TilbexDirectDrawTest", "DirectDraw test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                 height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~TestWindow() { DestroyWindow(handle); }
    HWND handle;
};

TEST(DirectDrawLoader, FindsTheTrueColourDisplayOfTheTestServer) {
    // The test display runs 24-bit colour, which DirectDraw reports as 32-bit RGB.
    DirectDrawLoader& loader = DirectDrawLoader::instance();
    EXPECT_EQ(&loader, &DirectDrawLoader::instance());
    ASSERT_TRUE(loader.isAvailable());
    IDirectDraw* directDraw = nullptr;
    ASSERT_EQ(loader.createDirectDraw(&directDraw), DD_OK);
    ASSERT_NE(directDraw, nullptr);
    // The caller owns the reference it was given and must release it.
    directDraw->Release();
}

TEST(DirectDrawBuffer, GivesPixelsOfItsSizeAndPresentsThem) {
    TestWindow window(320, 240);
    ASSERT_NE(window.handle, nullptr);
    DirectDraw::Buffer buffer(window.handle, Rect{16, 8, 80, 40});
    ASSERT_TRUE(buffer.hasSurfaces());
    EXPECT_EQ(buffer.presentation(), Presentation::DirectDraw);
    EXPECT_EQ(buffer.placement(), (Rect{16, 8, 80, 40}));

    PixelLock lock;
    buffer.lock(lock);
    ASSERT_NE(lock.bits, nullptr);
    EXPECT_EQ(lock.width, 64);
    EXPECT_EQ(lock.height, 32);
    // A surface may pad its rows beyond 64 * 4 = 256 bytes, so the loops step by the pitch and not
    // by the width.
    EXPECT_GE(lock.pitch, 64 * 4);
    uint32_t white = 0xFFFFFF;
    for (int y = 0; y < lock.height; ++y)
        for (int x = 0; x < lock.width; ++x) std::memcpy(lock.bits + y * lock.pitch + x * 4, &white, 4);
    buffer.unlock(lock);

    buffer.clear();
    buffer.lock(lock);
    ASSERT_NE(lock.bits, nullptr);
    // Starts at a value other than the expected 0, so that the zero must come from the surface.
    uint32_t first = 1;
    std::memcpy(&first, lock.bits, 4);
    EXPECT_EQ(first & 0xFFFFFF, 0u);
    buffer.unlock(lock);

    EXPECT_EQ(buffer.present(PaintTarget{nullptr, window.handle}), DD_OK);

    // Clip clamping as for the DIB section.
    buffer.setClipRect(Rect{-10, -10, 5000, 5000});
    Rect clip;
    buffer.clipRect(clip);
    EXPECT_EQ(clip, (Rect{0, 0, 64, 32}));
    buffer.setClipRect(Rect{40, 10, 20, 5});
    buffer.clipRect(clip);
    EXPECT_EQ(clip, (Rect{40, 10, 40, 10}));
}

TEST(DirectDrawBuffer, AnEmptyPlacementGivesNoPixelsAndShowsNothing) {
    TestWindow window(100, 100);
    DirectDraw::Buffer buffer(window.handle, Rect{50, 50, 10, 10});
    PixelLock lock;
    buffer.lock(lock);
    EXPECT_EQ(lock.bits, nullptr);
    buffer.unlock(lock);
    // Zero is also DD_OK, so having nothing to show does not count as an error.
    EXPECT_EQ(buffer.present(PaintTarget{nullptr, window.handle}), 0);
}

}  // namespace
