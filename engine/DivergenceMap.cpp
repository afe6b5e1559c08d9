// The three divergence functions, evaluated once per pixel of the target when
// a painting is compiled: harmonic (crossed sine waves, each bent by the other
// axis), Fourier (a matrix of sine harmonics) and pyramid (a peak whose sides
// follow |x|^d). Values are bytes; the harmonic always wraps, the other two
// clamp to 0 .. 255 unless overflow asks for wrapping.
#include "engine/DivergenceMap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/PlaneCoordinates.h"
#include "engine/ToByte.h"

namespace {

// A map larger than this exceeds the pixels of any buffer the core can make.
constexpr uint64_t kMaxMapBytes = uint64_t(1) << 28;
constexpr double kMinLength = 0.00001;
// The script allows matrices of up to 100 x 100; far larger ones are refused.
constexpr uint64_t kMaxMatrixElements = uint64_t(1) << 20;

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

// Fills the map row by row: j outer, k inner.
template <typename Value>
void fill(uint8_t* out, uint32_t width, uint32_t height, Value value) {
    for (uint32_t j = 0; j < height; ++j)
        for (uint32_t k = 0; k < width; ++k) *out++ = value(double(k), double(j));
}

}  // namespace

DivergenceMap buildHarmonicMap(uint32_t width, uint32_t height, const HarmonicParams& p) {
    DivergenceMap map = allocateMap(width, height);
    if (!map) return nullptr;
    const PlaneCoordinates plane(p.affine);
    const double periodH = atLeastMinimum(p.periodH), subPeriodH = atLeastMinimum(p.subPeriodH);
    const double periodV = atLeastMinimum(p.periodV), subPeriodV = atLeastMinimum(p.subPeriodV);
    const double distortionH = finiteParam(p.distortionH), distortionV = finiteParam(p.distortionV);
    const double sat = nonNegative(finiteParam(p.saturation) * 0.25);
    fill(map.get(), width, height, [&](double k, double j) {
        const double u = plane.u(k, j), v = plane.v(k, j);
        const double a = std::sin(u / periodH + distortionH * std::sin(v / subPeriodH));
        const double b = std::sin(v / periodV + distortionV * std::sin(u / subPeriodV));
        return toByte((a + b + 2.0) * sat * 255.0, ByteRule::Wrap);
    });
    return map;
}

DivergenceMap buildFourierMap(uint32_t width, uint32_t height, const FourierParams& p) {
    if (p.matrixWidth <= 0 || p.matrixHeight <= 0 || !p.matrix) return nullptr;
    if (uint64_t(p.matrixWidth) * uint64_t(p.matrixHeight) > kMaxMatrixElements) return nullptr;
    const size_t mw = size_t(p.matrixWidth), mh = size_t(p.matrixHeight);
    std::unique_ptr<double[]> sx(new (std::nothrow) double[mw]);
    std::unique_ptr<double[]> sy(new (std::nothrow) double[mh]);
    std::unique_ptr<double[]> element(new (std::nothrow) double[mw * mh]);
    if (!sx || !sy || !element) return nullptr;
    DivergenceMap map = allocateMap(width, height);
    if (!map) return nullptr;
    for (size_t i = 0; i < mw * mh; ++i) element[i] = finiteParam(p.matrix[i]);

    const PlaneCoordinates plane(p.affine);
    const double kx = 1.5707963267948966 / atLeastMinimum(p.scaleH);
    const double ky = 1.5707963267948966 / atLeastMinimum(p.scaleV);
    const double sat = nonNegative(finiteParam(p.saturation) * 255.0);
    const ByteRule rule = p.overflow ? ByteRule::Wrap : ByteRule::Clamp;
    fill(map.get(), width, height, [&](double k, double j) {
        const double u = plane.u(k, j), v = plane.v(k, j);
        sx[0] = 1.0;
        for (size_t m = 1; m < mw; ++m) sx[m] = std::sin(double(m) * u * kx);
        sy[0] = 1.0;
        for (size_t r = 1; r < mh; ++r) sy[r] = std::sin(double(r) * v * ky);
        double sum = 0.0;
        const double* e = element.get();
        for (size_t r = 0; r < mh; ++r) {
            double rowSum = 0.0;
            for (size_t m = 0; m < mw; ++m) rowSum += e[m] * sx[m];
            sum += rowSum * sy[r];
            e += mw;
        }
        return toByte(sum * sat, rule);
    });
    return map;
}

DivergenceMap buildPyramidMap(uint32_t width, uint32_t height, const PyramidParams& p) {
    DivergenceMap map = allocateMap(width, height);
    if (!map) return nullptr;
    const PlaneCoordinates plane(p.affine);
    const double tallness = nonNegative(p.tallness);
    const double bh = atLeastMinimum(finiteParam(p.biasH) * 0.00392156862745098);
    const double bv = atLeastMinimum(finiteParam(p.biasV) * 0.00392156862745098);
    const double dh = atLeastMinimum(p.distortionH), dv = atLeastMinimum(p.distortionV);
    const double positionX = finiteParam(p.positionX), positionY = finiteParam(p.positionY);
    const ByteRule rule = p.overflow ? ByteRule::Wrap : ByteRule::Clamp;
    fill(map.get(), width, height, [&](double k, double j) {
        const double u = plane.u(k, j), v = plane.v(k, j);
        double value = tallness - std::pow(bh * std::fabs(u - positionX), dh) -
                       std::pow(bv * std::fabs(v - positionY), dv);
        if (value < 0.0) value = 0.0;
        return toByte(value * 255.0, rule);
    });
    return map;
}
