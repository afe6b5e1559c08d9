/*
 * Gives the platform-neutral default show: a tiled background with a centred logo, drawn through
 * the host. The client size, asked afresh on each call, decides the tick period and whether the
 * logo fits.
 */
#include "exhibition/ScreenSaver.h"

#include <cmath>

#include "exhibition/BitmapIds.h"
#include "exhibition/ExhibitionHost.h"

ScreenSaver::ScreenSaver(ExhibitionHost& host)
    : host_(host), backgroundImage_(kBackgroundBitmap), logoImage_(kLogoBitmap) {}

bool ScreenSaver::isPreviewSized(int32_t width, int32_t height) {
    double w = width, h = height;
    // The fraction is cut before comparing: 179 x 240 gives 299.4, so 299 and a preview, while 180
    // x 240 gives exactly 300 and is none.
    return int64_t(std::sqrt(w * w + h * h)) < kPreviewDiagonal;
}

bool ScreenSaver::isPreviewSized() const {
    Rect client = host_.clientRect();
    return isPreviewSized(client.width(), client.height());
}

uint32_t ScreenSaver::timerInterval() const { return isPreviewSized() ? 10 : 20; }

void ScreenSaver::onPaint(const PaintTarget& target) {
    Rect client = host_.clientRect();
    int32_t w = client.width(), h = client.height();
    host_.tileImage(target, backgroundImage_, client, nullptr);
    int32_t logoW = 0, logoH = 0;
    host_.imageSize(logoImage_, logoW, logoH);
    // The logo is left out unless more than 40 pixels remain in both directions, at least 20 on
    // each side.
    if (logoW < w - 40 && logoH < h - 40)
        host_.drawImage(target, logoImage_, (w - logoW) / 2, (h - logoH) / 2, nullptr);
}

int ScreenSaver::onTimer(const PaintTarget&) { return kStopTimer; }
