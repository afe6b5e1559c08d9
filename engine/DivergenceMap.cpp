// The three divergence functions, evaluated once per pixel of the target when
// a painting is compiled: harmonic (crossed sine waves, each bent by the other
// axis), Fourier (a matrix of sine harmonics) and pyramid (a peak whose sides
// follow |x|^d). Values are bytes; the harmonic always wraps, the other two
// clamp to 0 .. 255 unless overflow asks for wrapping.
//
// The maps are built in bands of rows on all processors (RowBands), and in
// runs of up to kRun pixels whose loops the compiler vectorises. What depends
// only on the column or only on the row is computed once: an unturned map
// (angle 0) splits into column and row terms exactly, and a turned pyramid
// skips the pixels where one side alone outgrows the tallness. The Fourier
// harmonics come from one sine and cosine per pixel and axis through the
// recurrence sin((m + 1)x) = 2 cos(x) sin(mx) - sin((m - 1)x). Where an argument is too
// large for the fast sine (absurd periods or scales), the pixel is evaluated
// term by term with the library's functions, as the formulas are written.
#include "engine/DivergenceMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/FastPow.h"
#include "engine/FastTrig.h"
#include "engine/FourierSums.h"
#include "engine/PlaneCoordinates.h"
#include "engine/RowBands.h"
#include "engine/ToByte.h"
#include "engine/VectorClones.h"

namespace {

// A map larger than this exceeds the pixels of any buffer the core can make.
constexpr uint64_t kMaxMapBytes = uint64_t(1) << 28;
constexpr double kMinLength = 0.00001;
// The script allows matrices of up to 100 x 100; far larger ones are refused.
constexpr uint64_t kMaxMatrixElements = uint64_t(1) << 20;
// Pixels evaluated together; their work arrays live on the stack. (Column
// numbers go to reals through int32_t, which vectorises; a map is never as
// wide as 2^31.)
constexpr uint32_t kRun = 256;
// Values below this in magnitude convert to an integer directly.
constexpr double kDirectBytes = 2147483520.0;
// Fast sines are taken when every argument of a run stays below this (a
// little under the fast forms' limit, against rounding in the bounds).
constexpr double kFastBound = kFastTrigLimit * 0.999;

DivergenceMap allocateMap(uint32_t width, uint32_t height) {
    const uint64_t bytes = uint64_t(width) * uint64_t(height);
    if (bytes == 0 || bytes > kMaxMapBytes) return nullptr;
    return DivergenceMap(new (std::nothrow) uint8_t[size_t(bytes)]);
}

// Lengths that divide or scale: at least 0.00001, also when not a number.
double atLeastMinimum(double v) {
    v = finiteParam(v, kMinLength);
    return v < kMinLength ? kMinLength : v;
}

// Factors that must not be negative: 0 then, also when not a number.
double nonNegative(double v) {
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
void runExtent(const PlaneCoordinates& plane, double j, uint32_t k0, uint32_t n, double& uMax, double& vMax) {
    const double a = double(k0), b = double(k0 + n - 1);
    uMax = std::max(std::fabs(plane.u(a, j)), std::fabs(plane.u(b, j)));
    vMax = std::max(std::fabs(plane.v(a, j)), std::fabs(plane.v(b, j)));
}

// ---------------------------------------------------------------------------
// Harmonic

struct Harmonic {
    PlaneCoordinates plane;
    double periodH, subPeriodH, distortionH, periodV, subPeriodV, distortionV, sat;
    bool directBytes;  // every value converts directly

    explicit Harmonic(const HarmonicParams& p)
        : plane(p.affine),
          periodH(atLeastMinimum(p.periodH)),
          subPeriodH(atLeastMinimum(p.subPeriodH)),
          distortionH(finiteParam(p.distortionH)),
          periodV(atLeastMinimum(p.periodV)),
          subPeriodV(atLeastMinimum(p.subPeriodV)),
          distortionV(finiteParam(p.distortionV)),
          sat(nonNegative(finiteParam(p.saturation) * 0.25)),
          directBytes(sat * 255.0 * 4.0 < kDirectBytes) {}

    // The formula for one pixel, with the library's sines.
    double value(double k, double j) const {
        const double u = plane.u(k, j), v = plane.v(k, j);
        const double a = std::sin(u / periodH + distortionH * std::sin(v / subPeriodH));
        const double b = std::sin(v / periodV + distortionV * std::sin(u / subPeriodV));
        return (a + b + 2.0) * sat * 255.0;
    }

    // Whether every sine argument of the run is small enough for fastSin.
    bool fastRun(double j, uint32_t k0, uint32_t n) const {
        double uMax, vMax;
        runExtent(plane, j, k0, n, uMax, vMax);
        return directBytes && vMax / subPeriodH < kFastBound && uMax / subPeriodV < kFastBound &&
               uMax / periodH + std::fabs(distortionH) < kFastBound &&
               vMax / periodV + std::fabs(distortionV) < kFastBound;
    }
};

TILBEX_VECTOR_CLONES
void harmonicFastRun(const Harmonic& h, double j, uint32_t k0, uint32_t n, uint8_t* out) {
    const PlaneCoordinates plane = h.plane;
    const double periodH = h.periodH, subPeriodH = h.subPeriodH, distortionH = h.distortionH;
    const double periodV = h.periodV, subPeriodV = h.subPeriodV, distortionV = h.distortionV;
    const double scale = h.sat;
    for (uint32_t i = 0; i < n; ++i) {
        const double k = double(int32_t(k0 + i));
        const double u = plane.u(k, j), v = plane.v(k, j);
        const double a = fastSin(u / periodH + distortionH * fastSin(v / subPeriodH));
        const double b = fastSin(v / periodV + distortionV * fastSin(u / subPeriodV));
        out[i] = wrappedByte((a + b + 2.0) * scale * 255.0);
    }
}

bool harmonicRows(const Harmonic& h, uint32_t width, uint32_t first, uint32_t last, uint8_t* map) {
    for (uint32_t row = first; row < last; ++row) {
        const double j = double(row);
        uint8_t* out = map + size_t(row) * width;
        for (uint32_t k0 = 0; k0 < width; k0 += kRun) {
            const uint32_t n = std::min(kRun, width - k0);
            if (h.fastRun(j, k0, n)) {
                harmonicFastRun(h, j, k0, n, out + k0);
            } else {
                for (uint32_t i = 0; i < n; ++i) out[k0 + i] = toByte(h.value(double(k0 + i), j), ByteRule::Wrap);
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pyramid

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
TILBEX_VECTOR_CLONES
void pyramidUprightRow(const Pyramid& p, const double* columnTerm, double rowTerm, uint32_t width, uint8_t* out) {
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
        const double x = bh * std::fabs(plane.u(k, j) - positionX);
        const double y = bv * std::fabs(plane.v(k, j) - positionY);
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
        const double x = bh * std::fabs(plane.u(k, j) - positionX);
        const double y = bv * std::fabs(plane.v(k, j) - positionY);
        // Not a number is not beyond: such pixels take the formula.
        const bool beyond = (int32_t(x > reachH) | int32_t(y > reachV)) != 0;
        const int32_t at = int32_t(i);
        low = beyond ? low : (at < low ? at : low);
        high = beyond ? high : (at > high ? at : high);
    }
    first = uint32_t(low < int32_t(n) ? low : int32_t(n));
    end = uint32_t(high + 1 > int32_t(first) ? high + 1 : int32_t(first));
}

template <Side kindH, Side kindV>
TILBEX_VECTOR_CLONES void pyramidTurnedRow(const Pyramid& p, double j, uint32_t width, uint8_t* out) {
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
void pyramidTurnedRow(const Pyramid& p, Side kindV, double j, uint32_t width, uint8_t* out) {
    switch (kindV) {
    case Side::Linear: return pyramidTurnedRow<kindH, Side::Linear>(p, j, width, out);
    case Side::Square: return pyramidTurnedRow<kindH, Side::Square>(p, j, width, out);
    case Side::Power: return pyramidTurnedRow<kindH, Side::Power>(p, j, width, out);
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
            switch (kindH) {
            case Side::Linear: pyramidTurnedRow<Side::Linear>(p, kindV, j, width, out); break;
            case Side::Square: pyramidTurnedRow<Side::Square>(p, kindV, j, width, out); break;
            case Side::Power: pyramidTurnedRow<Side::Power>(p, kindV, j, width, out); break;
            }
        }
    }
    return true;
}

// out[i] = the byte of sum[i] * scale, for values within +-kDirectBytes:
// the low 8 bits when wrapping, else clamped.
TILBEX_VECTOR_CLONES
void storeBytes(const double* sum, uint32_t n, double scale, bool wrap, uint8_t* __restrict out) {
    const double high = wrap ? kDirectBytes : 255.0;
    const double low = wrap ? -kDirectBytes : 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        double x = sum[i] * scale;
        // Not a number gives 0 (it is not above low).
        x = x > low ? x : 0.0;
        x = x < high ? x : high;
        out[i] = wrappedByte(x);
    }
}

// ---------------------------------------------------------------------------
// Fourier

struct Fourier {
    PlaneCoordinates plane;
    double kx, ky, sat;
    ByteRule rule;
    size_t mw, mh;
    const double* element;  // mw * mh, row by row, finite
    bool directBytes;

    Fourier(const FourierParams& p, const double* elements, double absoluteSum)
        : plane(p.affine),
          kx(1.5707963267948966 / atLeastMinimum(p.scaleH)),
          ky(1.5707963267948966 / atLeastMinimum(p.scaleV)),
          sat(nonNegative(finiteParam(p.saturation) * 255.0)),
          rule(p.overflow ? ByteRule::Wrap : ByteRule::Clamp),
          mw(size_t(p.matrixWidth)),
          mh(size_t(p.matrixHeight)),
          element(elements),
          // |S| is at most the sum of |element|; the margin covers the
          // rounding of the harmonics.
          directBytes(absoluteSum * sat * 1.000001 < kDirectBytes) {}

    uint8_t byte(double value) const {
        // Not a number, infinite or towering: the general conversion.
        if (!(std::fabs(value) < kDirectBytes)) return toByte(value, rule);
        return rule == ByteRule::Wrap ? wrappedByte(value) : clampedByte(value);
    }

    // The formula for one pixel, term by term with the library's sines.
    double value(double k, double j, double* sx, double* sy) const {
        const double u = plane.u(k, j), v = plane.v(k, j);
        sx[0] = 1.0;
        for (size_t m = 1; m < mw; ++m) sx[m] = std::sin(double(m) * u * kx);
        sy[0] = 1.0;
        for (size_t r = 1; r < mh; ++r) sy[r] = std::sin(double(r) * v * ky);
        double sum = 0.0;
        const double* e = element;
        for (size_t r = 0; r < mh; ++r) {
            double rowSum = 0.0;
            for (size_t m = 0; m < mw; ++m) rowSum += e[m] * sx[m];
            sum += rowSum * sy[r];
            e += mw;
        }
        return sum * sat;
    }
};

// Pixels evaluated together by the turned Fourier map: their harmonics lie
// side by side, [m][pixel], so that the sums run over all of them at once.
constexpr uint32_t kBlock = fourier::kPixels;
static_assert(kRun % kBlock == 0, "a run holds whole blocks");

// Harmonics 0 .. count - 1 of kBlock angles into out[m * kBlock + p]
// (room for at least 2 harmonics), from their sines and cosines by the
// recurrence sin((m + 1)x) = 2 cos(x) sin(mx) - sin((m - 1)x).
TILBEX_VECTOR_CLONES
void harmonics(const double* __restrict sine, const double* __restrict cosine, size_t count, double* __restrict out) {
    double c2[kBlock];
    for (uint32_t p = 0; p < kBlock; ++p) {
        out[p] = 1.0;
        out[kBlock + p] = sine[p];
        c2[p] = 2.0 * cosine[p];
    }
    // Harmonic 0 is the constant 1, not sin 0: the recurrence starts from 0 there.
    if (count > 2)
        for (uint32_t p = 0; p < kBlock; ++p) out[2 * kBlock + p] = c2[p] * out[kBlock + p];
    for (size_t m = 3; m < count; ++m) {
        double* o = out + m * kBlock;
        const double* previous = o - kBlock;
        const double* beforeThat = previous - kBlock;
        for (uint32_t p = 0; p < kBlock; ++p) o[p] = c2[p] * previous[p] - beforeThat[p];
    }
}

// The angles u kx and v ky of pixels k0 .. k0 + kRun - 1 (those past the
// row's end repeat its last pixel), their sines and cosines; false when an
// angle is too large for the fast sine.
struct FourierRun {
    double sineX[kRun], cosineX[kRun], sineY[kRun], cosineY[kRun];
};

TILBEX_VECTOR_CLONES
bool fourierAngles(const PlaneCoordinates& planeIn, double kx, double ky, double j, uint32_t k0, uint32_t n,
                   FourierRun& run) {
    const PlaneCoordinates plane = planeIn;
    double x[kRun], y[kRun];
    int32_t tooLarge = 0;
    const int32_t lastPixel = int32_t(k0 + n - 1);
    for (uint32_t i = 0; i < kRun; ++i) {
        const int32_t pixel = int32_t(k0 + i);
        const double k = double(pixel < lastPixel ? pixel : lastPixel);
        x[i] = plane.u(k, j) * kx;
        y[i] = plane.v(k, j) * ky;
        // Not-a-number fails both comparisons: too large as well.
        tooLarge |= int32_t(!(std::fabs(x[i]) < kFastBound)) | int32_t(!(std::fabs(y[i]) < kFastBound));
    }
    if (tooLarge) return false;
    for (uint32_t i = 0; i < kRun; ++i) {
        fastSinCos(x[i], run.sineX[i], run.cosineX[i]);
        fastSinCos(y[i], run.sineY[i], run.cosineY[i]);
    }
    return true;
}

bool fourierTurnedRows(const Fourier& f, const fourier::FourierMatrix& matrix, uint32_t width, uint32_t first,
                       uint32_t last, uint8_t* map) {
    const size_t rowsX = std::max<size_t>(f.mw, 2), rowsY = std::max<size_t>(f.mh, 2);
    std::unique_ptr<double[]> work(new (std::nothrow) double[(rowsX + rowsY) * kBlock + kRun]);
    std::unique_ptr<FourierRun> run(new (std::nothrow) FourierRun);
    if (!work || !run) return false;
    double* sx = work.get();
    double* sy = sx + rowsX * kBlock;
    double* sum = sy + rowsY * kBlock;
    for (uint32_t row = first; row < last; ++row) {
        const double j = double(row);
        uint8_t* out = map + size_t(row) * width;
        for (uint32_t k0 = 0; k0 < width; k0 += kRun) {
            const uint32_t n = std::min(kRun, width - k0);
            // Values too large for a direct conversion, and angles too large
            // for the fast sine, keep the formula's own rounding: such pixels
            // are summed term by term.
            if (f.directBytes && fourierAngles(f.plane, f.kx, f.ky, j, k0, n, *run)) {
                for (uint32_t b = 0; b < n; b += kBlock) {
                    harmonics(run->sineX + b, run->cosineX + b, f.mw, sx);
                    harmonics(run->sineY + b, run->cosineY + b, f.mh, sy);
                    fourier::sums(matrix, sx, sy, sum + b);
                }
                storeBytes(sum, n, f.sat, f.rule == ByteRule::Wrap, out + k0);
            } else {
                for (uint32_t p = 0; p < n; ++p) out[k0 + p] = f.byte(f.value(double(k0 + p), j, sx, sy));
            }
        }
    }
    return true;
}

// Unturned: u depends on the column only and v on the row only, so the inner
// sums over m are made once per column (columnSums[r * width + k]) and a pixel
// costs one product per matrix row, in the same order as the formula.
TILBEX_VECTOR_CLONES
void fourierUprightRow(const double* columnSums, const double* sy, size_t mh, uint32_t width, double* sum) {
    for (uint32_t k = 0; k < width; ++k) sum[k] = 0.0;
    for (size_t r = 0; r < mh; ++r) {
        const double* t = columnSums + r * width;
        const double y = sy[r];
        for (uint32_t k = 0; k < width; ++k) sum[k] += t[k] * y;
    }
}

bool fourierColumnSums(const Fourier& f, uint32_t width, uint32_t first, uint32_t last, double* columnSums) {
    std::unique_ptr<double[]> sx(new (std::nothrow) double[f.mw]);
    if (!sx) return false;
    for (uint32_t k = first; k < last; ++k) {
        const double u = f.plane.u(double(k), 0.0);
        sx[0] = 1.0;
        for (size_t m = 1; m < f.mw; ++m) sx[m] = std::sin(double(m) * u * f.kx);
        const double* e = f.element;
        for (size_t r = 0; r < f.mh; ++r, e += f.mw) {
            double rowSum = 0.0;
            for (size_t m = 0; m < f.mw; ++m) rowSum += e[m] * sx[m];
            columnSums[r * width + k] = rowSum;
        }
    }
    return true;
}

bool fourierUprightRows(const Fourier& f, const double* columnSums, uint32_t width, uint32_t first, uint32_t last,
                        uint8_t* map) {
    std::unique_ptr<double[]> work(new (std::nothrow) double[f.mh + width]);
    if (!work) return false;
    double* sy = work.get();
    double* sum = sy + f.mh;
    for (uint32_t row = first; row < last; ++row) {
        const double v = f.plane.v(0.0, double(row));
        sy[0] = 1.0;
        for (size_t r = 1; r < f.mh; ++r) sy[r] = std::sin(double(r) * v * f.ky);
        fourierUprightRow(columnSums, sy, f.mh, width, sum);
        uint8_t* out = map + size_t(row) * width;
        for (uint32_t k = 0; k < width; ++k) out[k] = f.byte(sum[k] * f.sat);
    }
    return true;
}

}  // namespace

DivergenceMap buildHarmonicMap(uint32_t width, uint32_t height, const HarmonicParams& p) {
    DivergenceMap map = allocateMap(width, height);
    if (!map) return nullptr;
    const Harmonic h(p);
    uint8_t* out = map.get();
    RowBands::run(height, width * 60.0, [&](uint32_t first, uint32_t last) {
        return harmonicRows(h, width, first, last, out);
    });
    return map;
}

DivergenceMap buildFourierMap(uint32_t width, uint32_t height, const FourierParams& p) {
    if (p.matrixWidth <= 0 || p.matrixHeight <= 0 || !p.matrix) return nullptr;
    if (uint64_t(p.matrixWidth) * uint64_t(p.matrixHeight) > kMaxMatrixElements) return nullptr;
    const size_t count = size_t(p.matrixWidth) * size_t(p.matrixHeight);
    std::unique_ptr<double[]> element(new (std::nothrow) double[count]);
    if (!element) return nullptr;
    DivergenceMap map = allocateMap(width, height);
    if (!map) return nullptr;
    double absoluteSum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        element[i] = finiteParam(p.matrix[i]);
        absoluteSum += std::fabs(element[i]);
    }
    const Fourier f(p, element.get(), absoluteSum);
    uint8_t* out = map.get();
    if (f.mw == 1 && f.mh == 1) {
        // Only the constant harmonic: the same sum at every pixel.
        const double rowSum = 0.0 + element[0] * 1.0;
        const double sum = 0.0 + rowSum * 1.0;
        std::memset(out, f.byte(sum * f.sat), size_t(width) * height);
        return map;
    }
    const double products = double(f.mw) * double(f.mh);

    if (f.plane.upright()) {
        std::unique_ptr<double[]> columnSums(new (std::nothrow) double[size_t(f.mh) * width]);
        if (columnSums) {
            double* sums = columnSums.get();
            const bool ok =
                RowBands::run(width, products + double(f.mw) * 20.0, [&](uint32_t first, uint32_t last) {
                    return fourierColumnSums(f, width, first, last, sums);
                }) &&
                RowBands::run(height, width * (double(f.mh) + 2.0) + double(f.mh) * 20.0,
                              [&](uint32_t first, uint32_t last) {
                                  return fourierUprightRows(f, sums, width, first, last, out);
                              });
            if (!ok) return nullptr;
            return map;
        }
        // Without room for the column sums the turned way still works.
    }
    fourier::FourierMatrix matrix;
    if (!matrix.build(f.element, f.mw, f.mh)) return nullptr;
    const bool ok = RowBands::run(height, width * (products * 0.3 + double(f.mw + f.mh) * 2.0 + 30.0),
                                  [&](uint32_t first, uint32_t last) {
                                      return fourierTurnedRows(f, matrix, width, first, last, out);
                                  });
    if (!ok) return nullptr;
    return map;
}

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
