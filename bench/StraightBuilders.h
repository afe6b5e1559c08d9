/*
 * Computes divergence maps and the channel, fade and flash tables directly from their formulas.
 * For a map, Plane turns a pixel into a point (u, v), a form turns that point into a real value,
 * and buildMap converts it with toByte under the form's rule. Channel rows are made by cycleRow,
 * fade and flash rows by gainRow. Parameters are made finite and bounded once, before the loops,
 * so the formulas rely on nonzero divisors. Map sizes and frame counts that cannot be built give a
 * null result.
 */
#pragma once
// The compile-time builders in their straightforward form: one thread, every
// pixel and table entry evaluated on its own with the library's sin, cos, exp
// and pow, exactly in the order the formulas are written. The benchmark runs
// them beside the engine's builders as the baseline, and the engine tests
// compare the engine's maps with them.
//
// Each divergence form answers the real value of a pixel before it is turned
// into a byte, so that a test can tell a true difference from one at a
// truncation boundary.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ChannelTable.h"
#include "engine/ColorAnimation.h"
#include "engine/DivergenceMap.h"
#include "engine/DivergenceParams.h"
#include "engine/FadeChannel.h"
#include "engine/FlashChannel.h"
#include "engine/LuminosityTable.h"
#include "engine/ToByte.h"

namespace straight {

// finiteParam has to come first: a NaN compares false with low and would slip through the test
// below. The periods and scales pass through here because they are used as divisors.
inline double atLeast(double v, double low) {
    v = finiteParam(v, low);
    return v < low ? low : v;
}
inline double nonNegative(double v) {
    v = finiteParam(v);
    return v < 0.0 ? 0.0 : v;
}

// The point (u, v) of the divergence plane for pixel (k, j).
struct Plane {
    double c, s, g, f;
    explicit Plane(const AffineParams& a) {
        const double angle = finiteParam(a.angle);
        const double focusX = finiteParam(a.focusX), focusY = finiteParam(a.focusY);
        const double ex = focusX + finiteParam(a.offsetX), ey = focusY + finiteParam(a.offsetY);
        c = std::cos(angle);
        s = std::sin(angle);
        // g and f are chosen so that the pixel at focus plus offset lands on the focus itself.
        // With focus (960, 540) and offset (40, -25), pixel (1000, 515) gets u = 960 and v = 540
        // at any angle.
        g = ex * c - ey * s - focusX;
        f = ey * c + ex * s - focusY;
    }
    double u(double k, double j) const { return k * c - j * s - g; }
    double v(double k, double j) const { return k * s + j * c - f; }
};

struct Harmonic {
    Plane plane;
    double periodH, subPeriodH, distortionH, periodV, subPeriodV, distortionV, sat;
    // Fixed here, while the other two forms choose their rule from the overflow parameter.
    ByteRule rule = ByteRule::Wrap;
    explicit Harmonic(const HarmonicParams& p)
        : plane(p.affine),
          periodH(atLeast(p.periodH, 0.00001)),
          subPeriodH(atLeast(p.subPeriodH, 0.00001)),
          distortionH(finiteParam(p.distortionH)),
          periodV(atLeast(p.periodV, 0.00001)),
          subPeriodV(atLeast(p.subPeriodV, 0.00001)),
          distortionV(finiteParam(p.distortionV)),
          sat(nonNegative(finiteParam(p.saturation) * 0.25)) {}
    double value(double k, double j) {
        const double u = plane.u(k, j), v = plane.v(k, j);
        const double a = std::sin(u / periodH + distortionH * std::sin(v / subPeriodH));
        const double b = std::sin(v / periodV + distortionV * std::sin(u / subPeriodV));
        // The two sines sum to between -2 and 2, so adding 2 gives 0 to 4, and the quarter inside
        // sat brings that to 0 to saturation * 255. A saturation above 1 can therefore exceed 255
        // and wrap.
        return (a + b + 2.0) * sat * 255.0;
    }
};

struct Fourier {
    Plane plane;
    // kx and ky are a quarter turn per scale: with scaleH 180, the first harmonic sin(u * kx) is 1
    // at u = 180 and back to 0 at u = 360.
    double kx, ky, sat;
    ByteRule rule;
    size_t mw, mh;
    // sx and sy are scratch space that value() overwrites for every pixel, so one Fourier must not
    // be used by two threads at once.
    std::vector<double> element, sx, sy;
    explicit Fourier(const FourierParams& p)
        : plane(p.affine),
          kx(1.5707963267948966 / atLeast(p.scaleH, 0.00001)),
          ky(1.5707963267948966 / atLeast(p.scaleV, 0.00001)),
          sat(nonNegative(finiteParam(p.saturation) * 255.0)),
          rule(p.overflow ? ByteRule::Wrap : ByteRule::Clamp),
          mw(size_t(p.matrixWidth)),
          mh(size_t(p.matrixHeight)),
          element(mw * mh),
          sx(mw),
          sy(mh) {
        // The caller's matrix is read here and not again. Both dimensions must already be
        // positive, which fourierMap checks before the casts to size_t.
        for (size_t i = 0; i < mw * mh; ++i) element[i] = finiteParam(p.matrix[i]);
    }
    double value(double k, double j) {
        const double u = plane.u(k, j), v = plane.v(k, j);
        // Order 0 counts as 1, not as sin(0) = 0, so the first row and column of the matrix still
        // contribute. A 1 x 1 matrix gives the constant element[0] * sat.
        sx[0] = 1.0;
        for (size_t m = 1; m < mw; ++m) sx[m] = std::sin(double(m) * u * kx);
        sy[0] = 1.0;
        for (size_t r = 1; r < mh; ++r) sy[r] = std::sin(double(r) * v * ky);
        double sum = 0.0;
        for (size_t r = 0; r < mh; ++r) {
            double rowSum = 0.0;
            for (size_t m = 0; m < mw; ++m) rowSum += element[r * mw + m] * sx[m];
            sum += rowSum * sy[r];
        }
        return sum * sat;
    }
};

// The value peaks at tallness where (u, v) is the position and falls off along both axes. The
// biases are divided by 255, so at a distance of 255 along u a biasH of 0.45 takes off 0.45 raised
// to dh.
struct Pyramid {
    Plane plane;
    double tallness, bh, bv, dh, dv, positionX, positionY;
    ByteRule rule;
    explicit Pyramid(const PyramidParams& p)
        : plane(p.affine),
          tallness(nonNegative(p.tallness)),
          bh(atLeast(finiteParam(p.biasH) * 0.00392156862745098, 0.00001)),
          bv(atLeast(finiteParam(p.biasV) * 0.00392156862745098, 0.00001)),
          dh(atLeast(p.distortionH, 0.00001)),
          dv(atLeast(p.distortionV, 0.00001)),
          positionX(finiteParam(p.positionX)),
          positionY(finiteParam(p.positionY)),
          rule(p.overflow ? ByteRule::Wrap : ByteRule::Clamp) {}
    double value(double k, double j) {
        const double u = plane.u(k, j), v = plane.v(k, j);
        // fabs is needed because pow of a negative base with a fractional exponent is NaN.
        double value = tallness - std::pow(bh * std::fabs(u - positionX), dh) -
                       std::pow(bv * std::fabs(v - positionY), dv);
        // Cutting at 0 before the conversion keeps the ground around the pyramid at 0 under the
        // wrapping rule too.
        if (value < 0.0) value = 0.0;
        return value * 255.0;
    }
};

// Evaluates a form over the map, row by row.
template <typename Form, typename Params>
DivergenceMap buildMap(uint32_t width, uint32_t height, const Params& params) {
    // Widened before multiplying: 65536 x 65536 would come out as 0 in 32 bits. The limit is 2^28
    // bytes, which 16384 x 16384 just meets.
    const uint64_t bytes = uint64_t(width) * height;
    if (bytes == 0 || bytes > (uint64_t(1) << 28)) return nullptr;
    DivergenceMap map(new uint8_t[size_t(bytes)]);
    Form form(params);
    uint8_t* out = map.get();
    for (uint32_t j = 0; j < height; ++j)
        for (uint32_t k = 0; k < width; ++k) *out++ = toByte(form.value(double(k), double(j)), form.rule);
    return map;
}

inline DivergenceMap harmonicMap(uint32_t width, uint32_t height, const HarmonicParams& p) {
    return buildMap<Harmonic>(width, height, p);
}
inline DivergenceMap fourierMap(uint32_t width, uint32_t height, const FourierParams& p) {
    if (p.matrixWidth <= 0 || p.matrixHeight <= 0 || !p.matrix) return nullptr;
    return buildMap<Fourier>(width, height, p);
}
inline DivergenceMap pyramidMap(uint32_t width, uint32_t height, const PyramidParams& p) {
    return buildMap<Pyramid>(width, height, p);
}

// The cycle row of an amplitude, entry by entry.
inline void cycleRow(double a, uint8_t row[256]) {
    if (std::isnan(a)) a = 0.0;
    // Even entries climb to a larger even value and odd ones descend to a smaller odd value, so
    // the low bit carries the direction. For a = 0.5, 10 gives 15, rounded up to 16, and 11 gives
    // 5. For a = 0 the forced step of 2 still moves 10 to 12 and 11 to 9. This relies on a not
    // being negative.
    for (int v = 0; v < 256; v += 2) {
        int j = toByte((1.0 + a) * v, ByteRule::Clamp);
        if (j <= v) j += 2;
        if (j & 1) j += 1;
        if (j > 254) j = 254;
        row[v] = uint8_t(j);
    }
    for (int v = 1; v < 256; v += 2) {
        int j = toByte((1.0 - a) * v, ByteRule::Clamp);
        if (j >= v) j -= 2;
        if (!(j & 1)) j -= 1;
        if (j < 1) j = 1;
        row[v] = uint8_t(j);
    }
    // The loops keep even entries at 254 or below and odd ones at 1 or above, so these two
    // entries, set last, are where the direction turns.
    row[254] = 255;
    row[1] = 0;
}

inline std::unique_ptr<ChannelTable> channelTable(const ColorAnimation& c) {
    std::unique_ptr<ChannelTable> table(new ChannelTable);
    const double energy = nonNegative(c.energy), frequency = nonNegative(c.frequency);
    const double quality = nonNegative(c.quality), phase = finiteParam(c.phase);
    // The factor is pi / 255: with frequency 1 and phase 0 the angle runs from 0 at d = 0 to pi at
    // d = 255, and wave from 0 to 1.
    const double x = frequency * 0.012319971190548208;
    for (int d = 0; d < 256; ++d) {
        const double angle = d * x + phase;
        // A huge frequency can overflow the angle to infinity, whose cosine is NaN.
        const double wave = std::isfinite(angle) ? (1.0 - std::cos(angle)) / 2.0 : 0.0;
        const double shape = std::pow(wave, quality);
        cycleRow(shape == 0.0 ? 0.0 : energy * shape, table->rows[d]);
    }
    return table;
}

// Row i of a tone table: entry v = v * gain(i), clamped and truncated.
inline void gainRow(LuminosityTable& table, uint32_t i, double gain) {
    uint8_t* out = table.rowToWrite(i);
    for (int v = 0; v < 256; ++v) out[v] = toByte(v * gain, ByteRule::Clamp);
}

inline std::unique_ptr<LuminosityTable> fadeTable(uint32_t frames, const FadeChannel& c) {
    if (frames < 2) return nullptr;
    std::unique_ptr<LuminosityTable> table = LuminosityTable::create(frames);
    const double m = finiteParam(c.median), s = finiteParam(c.swing), q = nonNegative(c.quality);
    const double n = double(frames - 1);
    auto bell = [&](double x) { return s * std::exp(-q * q * x * x); };
    // base makes the gain 1 at frame 0, and the slope o * i / n brings it to 0 at the last frame,
    // up to rounding. With swing 0 and 5 frames the gains are 1, 0.75, 0.5, 0.25 and 0.
    const double base = 1.0 - bell(m);
    const double o = bell(n - m) + base;
    for (uint32_t i = 0; i < frames; ++i) gainRow(*table, i, bell(i - m) + base - o * i / n);
    return table;
}

inline std::unique_ptr<LuminosityTable> flashTable(uint32_t frames, const FlashChannel& c) {
    if (frames < 3) return nullptr;
    std::unique_ptr<LuminosityTable> table = LuminosityTable::create(frames);
    const double a = nonNegative(c.initialLuminosity), b = nonNegative(c.finishLuminosity);
    const double s = finiteParam(c.swing);
    const double p = atLeast(c.frontQuality, 0.00001), t = atLeast(c.tailQuality, 0.00001);
    const double n = double(frames - 1);
    // Keeping the peak between 1 and frames - 2 leaves at least one frame on either side, so A and
    // B stay above 1 and the divisions below are defined.
    double m = std::fmax(1.0, finiteParam(c.median, 1.0));
    if (m >= double(frames - 2)) m = double(frames - 2);
    // The gain runs from a at frame 0 through a + s at the peak to b at the last frame: a = 1, s =
    // 2, b = 0.3 gives 1, 3 and 0.3. If an exponential overflows, as with quality 1 over 30 frames
    // (exponent 900), that side stays flat at a or b.
    const double A = std::exp(p * p * m * m), B = std::exp(t * t * (n - m) * (n - m));
    for (uint32_t i = 0; i < frames; ++i) {
        const double x = double(i) - m;
        double gain;
        if (double(i) < m)
            gain = std::isfinite(A) ? a + s * (A * std::exp(-p * p * x * x) - 1.0) / (A - 1.0) : a;
        else
            gain = std::isfinite(B) ? b + (a - b + s) * (B * std::exp(-t * t * x * x) - 1.0) / (B - 1.0) : b;
        gainRow(*table, i, gain);
    }
    return table;
}

}  // namespace straight
