#pragma once
#include <cmath>

#include "engine/DivergenceParams.h"
#include "engine/ToByte.h"

// The point of the divergence plane for pixel (k, j): (k - Ex, j - Ey) turned
// by the angle and moved by the focus, so that the design is rotated about the
// focus and shifted by the offset.
class PlaneCoordinates {
public:
    explicit PlaneCoordinates(const AffineParams& a) {
        const double angle = finiteParam(a.angle);
        const double focusX = finiteParam(a.focusX), focusY = finiteParam(a.focusY);
        const double ex = focusX + finiteParam(a.offsetX);
        const double ey = focusY + finiteParam(a.offsetY);
        c_ = std::cos(angle);
        s_ = std::sin(angle);
        g_ = ex * c_ - ey * s_ - focusX;
        f_ = ey * c_ + ex * s_ - focusY;
    }
    double u(double k, double j) const { return k * c_ - j * s_ - g_; }
    double v(double k, double j) const { return k * s_ + j * c_ - f_; }
    // Unturned (the sine of the angle is 0): u depends on the column only and
    // v on the row only, exactly so in floating point too.
    bool upright() const { return s_ == 0.0; }

private:
    double c_, s_, g_, f_;
};
