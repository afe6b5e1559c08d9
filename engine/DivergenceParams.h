#pragma once
#include <cstdint>

// Parameters of the divergence functions, in pixels of the target buffer.
// The compiler converts the script's values with the canvas fit before it
// hands them in; angle, distortion, saturation, tallness, the overflow flag
// and the matrix are taken as written.

// Rotation about the focus and shift by the offset, shared by all three kinds.
struct AffineParams {
    double angle, focusX, focusY, offsetX, offsetY;
};

struct HarmonicParams {
    AffineParams affine;
    double periodH, subPeriodH, distortionH, periodV, subPeriodV, distortionV, saturation;
};

// `matrix` is row-major (row r, column m at r * matrixWidth + m) and is read
// only while the map is built.
struct FourierParams {
    AffineParams affine;
    double scaleH, scaleV;
    bool overflow;
    double saturation;
    int32_t matrixWidth, matrixHeight;
    const double* matrix;
};

struct PyramidParams {
    AffineParams affine;
    double tallness, positionX, positionY, biasH, biasV, distortionH, distortionV;
    bool overflow;
};
