// The pyramid divergence: a peak whose sides follow |x|^d. Values clamp to
// 0 .. 255 unless overflow asks for wrapping. An unturned map (angle 0)
// splits into column and row terms exactly; a turned one skips the pixels
// where one side alone outgrows the tallness.
#include "engine/DivergenceMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "engine/DivergenceBuilder.h"
#include "engine/FastPow.h"
#include "engine/PlaneCoordinates.h"
#include "engine/RowBands.h"
#include "engine/ToByte.h"
#include "engine/VectorClones.h"

using namespace divergence;

namespace {


// Beyond a reach, a side alone is more than the tallness: the value is below
// 0 whatever the other side, and the pixel is 0. The reach of x^d > T is
// T^(1/d), taken a millionth wider against the rounding of the powers (the
// library's and the fast one); where it is not finite, nothing is beyond it.
double reachOf(double tallness, double d) {
    const double reach = std::pow(tallness, 1.0 / d) * 1.000001;
    return std::isfinite(reach) ? reach : HUGE_VAL;
}

struct Pyramid {
    PlaneCoordinates plane;
    double tallness, bh, bv, dh, dv, positionX, positionY;
    bool overflow, directBytes;
    double reachH, reachV;  // of bh |u - X| and bv |v - Y|

    explicit Pyramid(const PyramidParams& p)
        : plane(p.affine),
          tallness(nonNegative(p.tallness)),
          bh(atLeastMinimum(finiteParam(p.biasH) * 0.00392156862745098)),
          bv(atLeastMinimum(finiteParam(p.biasV) * 0.00392156862745098)),
          dh(atLeastMinimum(p.distortionH)),
          dv(atLeastMinimum(p.distortionV)),
          positionX(finiteParam(p.positionX)),
          positionY(finiteParam(p.positionY)),
          overflow(p.overflow),
          directBytes(tallness * 255.0 < kDirectBytes),
          reachH(reachOf(tallness, dh)),
          reachV(reachOf(tallness, dv)) {}

    double sideH(double u) const { return std::pow(bh * std::fabs(u - positionX), dh); }
    double sideV(double v) const { return std::pow(bv * std::fabs(v - positionY), dv); }

    // The byte of a value T - sideH - sideV, as the formula stores it.
    uint8_t byte(double value) const {
        if (directBytes) {
            // A value that is not a number, like one below 0, gives 0.
            const double x = value > 0.0 ? value * 255.0 : 0.0;
            return overflow ? wrappedByte(x) : clampedByte(x);
        }
        if (value < 0.0) value = 0.0;
        return toByte(value * 255.0, overflow ? ByteRule::Wrap : ByteRule::Clamp);
    }
};

// Unturned: the value is (T - column term) - row term, exactly as per pixel.
TILBEX_VECTOR_FUNCTION(void, pyramidUprightRow,
                       (const Pyramid& p, const double* columnTerm, double rowTerm, uint32_t width, uint8_t* out),
                       (p, columnTerm, rowTerm, width, out)) {
    const double tallness = p.tallness;
    if (p.overflow) {
        for (uint32_t k = 0; k < width; ++k) {
            const double value = (tallness - columnTerm[k]) - rowTerm;
            out[k] = wrappedByte(value > 0.0 ? value * 255.0 : 0.0);
        }
    } else {
        for (uint32_t k = 0; k < width; ++k) {
            const double value = (tallness - columnTerm[k]) - rowTerm;
            out[k] = clampedByte(value > 0.0 ? value * 255.0 : 0.0);
        }
    }
}

// The power of a pyramid side: distortions 1 and 2 (a diamond, an ellipse)
// exactly, any other through fastPow.
enum class Side { Linear, Square, Power };

Side sideOf(double d) { return d == 1.0 ? Side::Linear : d == 2.0 ? Side::Square : Side::Power; }

template <Side kind>
inline double sidePower(double x, double d) {
    if (kind == Side::Linear) return x;
    if (kind == Side::Square) return x * x;
    return fastPow(x, d);
}

// Turned: pixels k0 .. k0 + n - 1 of row j; those whose sides the fast power
// cannot take are marked in `plain` for the formula, and the answer tells
// whether there are any.
template <Side kindH, Side kindV>
inline TILBEX_ALWAYS_INLINE bool pyramidTurnedRun(const Pyramid& p, double j, uint32_t k0, uint32_t n,
                                                 uint8_t* __restrict out, uint8_t* __restrict plain) {
    const PlaneCoordinates plane = p.plane;
    const double tallness = p.tallness, bh = p.bh, bv = p.bv, dh = p.dh, dv = p.dv;
    const double positionX = p.positionX, positionY = p.positionY;
    // Clamped values stop at 255, wrapped ones go on; both then keep their
    // low 8 bits (directBytes holds, so every value converts).
    const double limit = p.overflow ? kDirectBytes : 255.0;
    int32_t anyPlain = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const double k = double(int32_t(k0 + i));
        const double x = bh * magnitude(plane.u(k, j) - positionX);
        const double y = bv * magnitude(plane.v(k, j) - positionY);
        const int32_t formula = 1 - (int32_t(fastPowTakes(x)) & int32_t(fastPowTakes(y)));
        plain[i] = uint8_t(formula);
        anyPlain |= formula;
        const double value = (tallness - sidePower<kindH>(x, dh)) - sidePower<kindV>(y, dv);
        const double scaled = value > 0.0 ? value * 255.0 : 0.0;
        out[i] = wrappedByte(scaled < limit ? scaled : limit);
    }
    return anyPlain != 0;
}

// The pixels of k0 .. k0 + n - 1 on row j from the first to the last within
// both reaches, as [first, end); outside them every pixel is 0. (Along a row
// the pixels within reach are one stretch, but the bounds are those of the
// pixels themselves, so the rounding of the sides decides nothing here.)
inline TILBEX_ALWAYS_INLINE void pyramidReach(const Pyramid& p, double j, uint32_t k0, uint32_t n, uint32_t& first,
                                             uint32_t& end) {
    const PlaneCoordinates plane = p.plane;
    const double bh = p.bh, bv = p.bv, positionX = p.positionX, positionY = p.positionY;
    const double reachH = p.reachH, reachV = p.reachV;
    int32_t low = int32_t(n), high = -1;
    for (uint32_t i = 0; i < n; ++i) {
        const double k = double(int32_t(k0 + i));
        const double x = bh * magnitude(plane.u(k, j) - positionX);
        const double y = bv * magnitude(plane.v(k, j) - positionY);
        // Not a number is not beyond: such pixels take the formula.
        const bool beyond = (int32_t(x > reachH) | int32_t(y > reachV)) != 0;
        // Plain minimum and maximum over a chosen value, which the compiler
        // vectorises (a minimum kept only for some pixels it does not).
        const int32_t lowAt = beyond ? int32_t(n) : int32_t(i), highAt = beyond ? -1 : int32_t(i);
        low = lowAt < low ? lowAt : low;
        high = highAt > high ? highAt : high;
    }
    first = uint32_t(low < int32_t(n) ? low : int32_t(n));
    end = uint32_t(high + 1 > int32_t(first) ? high + 1 : int32_t(first));
}

template <Side kindH, Side kindV>
TILBEX_ALWAYS_INLINE inline void pyramidTurnedRow(const Pyramid& p, double j, uint32_t width, uint8_t* out) {
    uint8_t plain[kRun];
    for (uint32_t k0 = 0; k0 < width; k0 += kRun) {
        const uint32_t n = std::min(kRun, width - k0);
        uint32_t first, end;
        pyramidReach(p, j, k0, n, first, end);
        std::memset(out + k0, 0, first);
        std::memset(out + k0 + end, 0, n - end);
        if (first == end ||
            !pyramidTurnedRun<kindH, kindV>(p, j, k0 + first, end - first, out + k0 + first, plain))
            continue;
        for (uint32_t i = 0; i < end - first; ++i)
            if (plain[i]) {
                const double k = double(k0 + first + i);
                out[k0 + first + i] =
                    p.byte(p.tallness - p.sideH(p.plane.u(k, j)) - p.sideV(p.plane.v(k, j)));
            }
    }
}

template <Side kindH>
TILBEX_ALWAYS_INLINE inline void pyramidTurnedRow(const Pyramid& p, Side kindV, double j, uint32_t width,
                                                  uint8_t* out) {
    switch (kindV) {
    case Side::Linear: return pyramidTurnedRow<kindH, Side::Linear>(p, j, width, out);
    case Side::Square: return pyramidTurnedRow<kindH, Side::Square>(p, j, width, out);
    case Side::Power: return pyramidTurnedRow<kindH, Side::Power>(p, j, width, out);
    }
}

// The nine pairs of sides in one function, so that it is built for each
// processor as one.
TILBEX_VECTOR_FUNCTION(void, pyramidTurnedRows,
                       (const Pyramid& p, Side kindH, Side kindV, double j, uint32_t width, uint8_t* out),
                       (p, kindH, kindV, j, width, out)) {
    switch (kindH) {
    case Side::Linear: return pyramidTurnedRow<Side::Linear>(p, kindV, j, width, out);
    case Side::Square: return pyramidTurnedRow<Side::Square>(p, kindV, j, width, out);
    case Side::Power: return pyramidTurnedRow<Side::Power>(p, kindV, j, width, out);
    }
}

bool pyramidRows(const Pyramid& p, const double* columnTerm, uint32_t width, uint32_t first, uint32_t last,
                 uint8_t* map) {
    const Side kindH = sideOf(p.dh), kindV = sideOf(p.dv);
    for (uint32_t row = first; row < last; ++row) {
        const double j = double(row);
        uint8_t* out = map + size_t(row) * width;
        if (!p.directBytes) {
            // Towering values keep the formula's own rounding.
            for (uint32_t k = 0; k < width; ++k) {
                const double kk = double(k);
                const double h = columnTerm ? columnTerm[k] : p.sideH(p.plane.u(kk, j));
                out[k] = p.byte(p.tallness - h - p.sideV(p.plane.v(kk, j)));
            }
        } else if (columnTerm) {
            pyramidUprightRow(p, columnTerm, p.sideV(p.plane.v(0.0, j)), width, out);
        } else {
            pyramidTurnedRows(p, kindH, kindV, j, width, out);
        }
    }
    return true;
}

}  // namespace

DivergenceMap buildPyramidMap(uint32_t width, uint32_t height, const PyramidParams& p) {
    DivergenceMap map = allocateMap(width, height);
    if (!map) return nullptr;
    const Pyramid pyramid(p);
    // Unturned, the horizontal side of every column is the same on all rows.
    std::unique_ptr<double[]> columnTerm;
    if (pyramid.plane.upright()) {
        columnTerm.reset(new (std::nothrow) double[width]);
        if (columnTerm)
            for (uint32_t k = 0; k < width; ++k) columnTerm[k] = pyramid.sideH(pyramid.plane.u(double(k), 0.0));
    }
    const double* columns = columnTerm.get();
    uint8_t* out = map.get();
    RowBands::run(height, width * (columns ? 2.0 : 10.0), [&](uint32_t first, uint32_t last) {
        return pyramidRows(pyramid, columns, width, first, last, out);
    });
    return map;
}
