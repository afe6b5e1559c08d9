/*
 * Computes the pixels per canvas unit and the corner that centres the canvas in the buffer. The
 * tests are written as "> 0.0" so that not-a-number counts as absent, like zero and negative
 * values.
 */
#include "script/CanvasFit.h"

#include <cmath>
#include <cstdint>

#include "buffers/Buffer.h"
#include "script/EvaluateWord.h"
#include "script/Level1Template.h"

CanvasFit fitCanvas(double width, double height, double scale, double proportion) {
    CanvasFit fit;
    double w = width > 0.0 ? width : 0.0;
    double h = height > 0.0 ? height : 0.0;
    double diagonal = std::sqrt(w * w + h * h);
    double s = scale > 0.0 ? scale : diagonal;
    double p = proportion;
    if (!(s > 0.0)) return fit;  // a buffer without area and no scale: nothing to fit
    if (!(p > 0.0)) {
        fit.unit = finiteReal(diagonal / s);
        return fit;
    }
    // The canvas is p * s / g units wide and s / g high, so a fills the width, b the height, and
    // the smaller fits both. For 800 x 600 pixels, scale 100 and proportion 1, b is about 8.49,
    // the canvas is 600 pixels square and originX is 100.
    double g = std::sqrt(p * p + 1.0);
    double a = w * g / (p * s);
    double b = h * g / s;
    fit.unit = a < b ? a : b;
    fit.originX = (w - fit.unit * p * s / g) * 0.5;
    fit.originY = (h - fit.unit * s / g) * 0.5;
    // Absurd scales or proportions (eternity, say) must not hand infinities
    // or not-a-number to the map builders.
    fit.unit = finiteReal(fit.unit);
    fit.originX = finiteReal(fit.originX);
    fit.originY = finiteReal(fit.originY);
    return fit;
}

CanvasFit fitCanvas(const Level1Template& script, const Buffer& buffer) {
    Rect placement = buffer.placement();
    // Widened before subtracting, so the difference cannot overflow 32 bits.
    double width = double(int64_t(placement.right) - int64_t(placement.left));
    double height = double(int64_t(placement.bottom) - int64_t(placement.top));
    return fitCanvas(width, height, script.passport().scale,
                     script.passport().proportion);
}
