#pragma once
// What the three divergence builders share: the size of the runs of pixels
// they evaluate together, the limits of a map, the guards that keep
// parameters usable, and the conversions of values to bytes.
//
// The maps are built in bands of rows on all processors (RowBands), and in
// runs of up to kRun pixels whose loops the compiler vectorises. What depends
// only on the column or only on the row is computed once. Where an argument
// is too large for the fast sine (absurd periods or scales), a pixel is
// evaluated with the library's functions, as the formulas are written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "engine/DivergenceMap.h"
#include "engine/FastTrig.h"
#include "engine/PlaneCoordinates.h"
#include "engine/ToByte.h"

namespace divergence {

// A map larger than this exceeds the pixels of any buffer the core can make.
constexpr uint64_t kMaxMapBytes = uint64_t(1) << 28;
constexpr double kMinLength = 0.00001;
// Pixels evaluated together; their work arrays live on the stack. (Column
// numbers go to reals through int32_t, which vectorises; a map is never as
// wide as 2^31.)
constexpr uint32_t kRun = 256;
// Values below this in magnitude convert to an integer directly.
constexpr double kDirectBytes = 2147483520.0;
// Fast sines are taken when every argument of a run stays below this (a
// little under the fast forms' limit, against rounding in the bounds).
constexpr double kFastBound = kFastTrigLimit * 0.999;

inline DivergenceMap allocateMap(uint32_t width, uint32_t height) {
    const uint64_t bytes = uint64_t(width) * uint64_t(height);
    if (bytes == 0 || bytes > kMaxMapBytes) return nullptr;
    return DivergenceMap(new (std::nothrow) uint8_t[size_t(bytes)]);
}

// |x| for the loops that are vectorised: the compiler's own, because the
// 32-bit mingw-w64 headers define fabs as an x87 instruction in inline
// assembly, which keeps any loop that calls it scalar (the turned pyramid's
// and Fourier map's in the 32-bit module).
inline double magnitude(double x) {
#if defined(__GNUC__)
    return __builtin_fabs(x);
#else
    return std::fabs(x);
#endif
}

// Lengths that divide or scale: at least 0.00001, also when not a number.
inline double atLeastMinimum(double v) {
    v = finiteParam(v, kMinLength);
    return v < kMinLength ? kMinLength : v;
}

// Factors that must not be negative: 0 then, also when not a number.
inline double nonNegative(double v) {
    v = finiteParam(v);
    return v < 0.0 ? 0.0 : v;
}

// toByte for values known to lie within +-kDirectBytes (clamped: any value,
// a value that is not a number gives 0), without a call.
inline uint8_t clampedByte(double x) {
    x = x > 0.0 ? x : 0.0;
    x = x < 255.0 ? x : 255.0;
    return uint8_t(int32_t(x));
}
inline uint8_t wrappedByte(double x) { return uint8_t(int32_t(x) & 255); }

// Largest |u| and |v| over pixels k0 .. k0 + n - 1 of row j: u and v are
// monotonic along a row, so the ends of the run bound them.
inline void runExtent(const PlaneCoordinates& plane, double j, uint32_t k0, uint32_t n, double& uMax, double& vMax) {
    const double a = double(k0), b = double(k0 + n - 1);
    uMax = std::max(std::fabs(plane.u(a, j)), std::fabs(plane.u(b, j)));
    vMax = std::max(std::fabs(plane.v(a, j)), std::fabs(plane.v(b, j)));
}

}  // namespace divergence
