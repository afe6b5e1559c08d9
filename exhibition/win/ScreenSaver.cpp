/*
 * Paints the default look straight onto the window's device context and derives the timer period
 * from the client size. The two images are loaded at construction, the logo with the key colour
 * made transparent.
 */
#include "exhibition/win/ScreenSaver.h"

#include <cmath>

ScreenSaver::ScreenSaver(HINSTANCE module, HWND window)
    : moduleHandle(module),
      windowHandle(window),
      backgroundImage(module, kBackgroundBitmap),
      logoImage(module, kLogoBitmap, kKeyColour) {}

UINT ScreenSaver::timerInterval() const { return isPreviewSized() ? 10 : 20; }

bool ScreenSaver::isPreviewSized() const {
    // If the size cannot be read, the rectangle stays zero and the window counts as preview-sized.
    RECT client = {0, 0, 0, 0};
    GetClientRect(windowHandle, &client);
    double w = client.right - client.left;
    double h = client.bottom - client.top;
    return static_cast<long>(std::sqrt(w * w + h * h)) < 300;
}

void ScreenSaver::onPaint(const PaintTarget& target) {
    HDC dc = static_cast<HDC>(target.dc);
    RECT client = {0, 0, 0, 0};
    GetClientRect(windowHandle, &client);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    const int w = client.right;
    const int h = client.bottom;
    const int tw = backgroundImage.width();
    const int th = backgroundImage.height();
    // A background that failed to load has size 0, and the loops would never end with such a step.
    if (tw > 0 && th > 0)
        for (int y = 0; y < h; y += th)
            for (int x = 0; x < w; x += tw) backgroundImage.draw(dc, x, y);
    if (logoImage.width() < w - 40 && logoImage.height() < h - 40)
        logoImage.draw(dc, (w - logoImage.width()) / 2, (h - logoImage.height()) / 2);
}

int ScreenSaver::onTimer(const PaintTarget&) { return 2; }
