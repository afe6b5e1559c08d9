// The Fourier divergence: a matrix of sine harmonics. Values clamp to
// 0 .. 255 unless overflow asks for wrapping. The harmonics come from one
// sine and cosine per pixel and axis through the recurrence
// sin((m + 1)x) = 2 cos(x) sin(mx) - sin((m - 1)x); an unturned map (angle 0)
// sums each column's harmonics once.
#include "engine/DivergenceMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "engine/DivergenceBuilder.h"
#include "engine/FastTrig.h"
#include "engine/FourierSums.h"
#include "engine/PlaneCoordinates.h"
#include "engine/RowBands.h"
#include "engine/ToByte.h"
#include "engine/VectorClones.h"

using namespace divergence;

namespace {

// The script allows matrices of up to 100 x 100; far larger ones are refused.
constexpr uint64_t kMaxMatrixElements = uint64_t(1) << 20;

// out[i] = the byte of sum[i] * scale, for values within +-kDirectBytes:
// the low 8 bits when wrapping, else clamped.
TILBEX_VECTOR_FUNCTION(void, storeBytes,
                       (const double* sum, uint32_t n, double scale, bool wrap, uint8_t* __restrict out),
                       (sum, n, scale, wrap, out)) {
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
TILBEX_VECTOR_FUNCTION(void, harmonics,
                       (const double* __restrict sine, const double* __restrict cosine, size_t count,
                        double* __restrict out),
                       (sine, cosine, count, out)) {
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

// The angles u kx and v ky of pixels k0 .. k0 + n - 1, in whole blocks of
// kBlock (those past the row's end repeat its last pixel), their sines and
// cosines; false when an angle is too large for the fast sine.
struct FourierRun {
    double sineX[kRun], cosineX[kRun], sineY[kRun], cosineY[kRun];
};

TILBEX_VECTOR_FUNCTION(bool, fourierAngles,
                       (const PlaneCoordinates& planeIn, double kx, double ky, double j, uint32_t k0, uint32_t n,
                        FourierRun& run),
                       (planeIn, kx, ky, j, k0, n, run)) {
    const PlaneCoordinates plane = planeIn;
    double x[kRun], y[kRun];
    int32_t tooLarge = 0;
    const int32_t lastPixel = int32_t(k0 + n - 1);
    // Only the blocks that hold pixels of the run: the last run of a row
    // 1920 wide holds 128, and its other 128 angles went unused.
    const uint32_t used = (n + kBlock - 1) / kBlock * kBlock;
    for (uint32_t i = 0; i < used; ++i) {
        const int32_t pixel = int32_t(k0 + i);
        const double k = double(pixel < lastPixel ? pixel : lastPixel);
        x[i] = plane.u(k, j) * kx;
        y[i] = plane.v(k, j) * ky;
        // Not-a-number fails both comparisons: too large as well.
        tooLarge |= int32_t(!(magnitude(x[i]) < kFastBound)) | int32_t(!(magnitude(y[i]) < kFastBound));
    }
    if (tooLarge) return false;
    for (uint32_t i = 0; i < used; ++i) {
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
TILBEX_VECTOR_FUNCTION(void, fourierUprightRow,
                       (const double* columnSums, const double* sy, size_t mh, uint32_t width, double* sum),
                       (columnSums, sy, mh, width, sum)) {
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
