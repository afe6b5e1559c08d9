#pragma once
#include <windows.h>

#include "exhibition/ExhibitionHost.h"

// The show's window on Windows: GDI drawing into the screen-saver window,
// pictures from the module's bitmaps, and the display buffers of the window
// (a DIB section, or DirectDraw surfaces when asked for and available).
class WindowExhibitionHost : public ExhibitionHost {
public:
    WindowExhibitionHost(HINSTANCE module, HWND window) : module(module), window(window) {}

    // Posted to the window when a painting the show waits for is ready: the
    // window procedure takes it as a timer tick at once.
    static constexpr UINT kCompiledMessage = WM_APP + 1;
    void compileFinished() override { PostMessageA(window, kCompiledMessage, 0, 0); }

    Rect clientRect() const override;
    std::unique_ptr<Buffer> createBuffer(const Rect& placement, bool directX) override;
    bool isDirectDrawAvailable() override;
    uint64_t currentFileTime() override;
    void imageSize(uint32_t bitmapId, int32_t& width, int32_t& height) override;
    void drawImage(const PaintTarget& target, uint32_t bitmapId, int32_t x, int32_t y, const Rect* clip) override;
    void tileImage(const PaintTarget& target, uint32_t bitmapId, const Rect& area, const Rect* exclude) override;
    void fillRect(const PaintTarget& target, const Rect& area, uint32_t colour) override;
    void drawText(const PaintTarget& target, const char* text, int32_t x, int32_t y) override;
    void measureText(const char* text, int32_t& width, int32_t& height) override;

private:
    HINSTANCE module;
    HWND window;
};
