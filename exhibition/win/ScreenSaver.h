#pragma once
#include <windows.h>

#include "buffers/Buffer.h"
#include "exhibition/win/Image.h"

// The screen-saver window's object: binds to the window, knows the timer
// period, and has a default look, a tiled background with a centred logo.
class ScreenSaver {
public:
    static constexpr COLORREF kKeyColour = RGB(46, 130, 0);
    static constexpr int kBackgroundBitmap = 4097;
    static constexpr int kLogoBitmap = 4100;

    ScreenSaver(HINSTANCE module, HWND window);
    virtual ~ScreenSaver() = default;
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    // Milliseconds between timer ticks: 10 in the preview window, else 20.
    virtual UINT timerInterval() const;
    virtual void onPaint(const PaintTarget& target);
    // 1: a frame was shown; 2: stop the timer; 3: repaint the whole window.
    virtual int onTimer(const PaintTarget& target);

    // The client diagonal is below 300 pixels: the preview window of the display settings.
    bool isPreviewSized() const;
    HWND window() const { return windowHandle; }
    HINSTANCE module() const { return moduleHandle; }

protected:
    HINSTANCE moduleHandle;
    HWND windowHandle;
    Image backgroundImage;
    Image logoImage;
};
