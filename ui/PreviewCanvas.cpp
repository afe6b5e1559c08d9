/*
 * Fits the width to the picture's height first, then derives the height from that width.
 */
#include "ui/PreviewCanvas.h"

#include <algorithm>

Rect previewCanvas(const Rect& picture, double proportion) {
    // The negated test also catches NaN.
    if (!(proportion > 0)) return picture;
    const double width = picture.width(), height = picture.height();
    // A 400 x 300 picture at proportion 2 gives 400 x 200, placed 50 down.
    const double w = std::min(width, std::max(height * proportion, 1.0));
    const double h = std::min(height, std::max(w / proportion, 1.0));
    const int32_t cw = int32_t(w), ch = int32_t(h);
    const int32_t left = picture.left + (picture.width() - cw) / 2;
    const int32_t top = picture.top + (picture.height() - ch) / 2;
    return Rect{left, top, left + cw, top + ch};
}
