// The harmonic divergence: crossed sine waves, each bent by the other axis.
// Its values always wrap to a byte. A run whose sine arguments all stay
// small enough takes the fast sine; any other pixel the library's.
#include "engine/DivergenceMap.h"

#include <algorithm>
#include <cmath>

#include "engine/DivergenceBuilder.h"
#include "engine/FastTrig.h"
#include "engine/PlaneCoordinates.h"
#include "engine/RowBands.h"
#include "engine/ToByte.h"
#include "engine/VectorClones.h"

using namespace divergence;

namespace {

// The parameters made usable once per map, then only read, so that bands of rows can share one
// object.
struct Harmonic {
    PlaneCoordinates plane;
    double periodH, subPeriodH, distortionH, periodV, subPeriodV, distortionV, sat;
    bool directBytes;  // every value converts directly

    // directBytes is computed from sat, so it must stay declared after it. The two sines add up to
    // -2 .. 2, which makes 4 * sat * 255 the largest value: a saturation of 1 gives sat = 0.25 and
    // a limit of 255.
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
        // An inner sine is at most 1 in size, so it moves the outer argument by at most the
        // distortion's absolute value. A comparison with a value that is not a number is false and
        // sends the run to the library's sines.
        return directBytes && vMax / subPeriodH < kFastBound && uMax / subPeriodV < kFastBound &&
               uMax / periodH + std::fabs(distortionH) < kFastBound &&
               vMax / periodV + std::fabs(distortionV) < kFastBound;
    }
};

TILBEX_VECTOR_FUNCTION(void, harmonicFastRun,
                       (const Harmonic& h, double j, uint32_t k0, uint32_t n, uint8_t* out),
                       (h, j, k0, n, out)) {
    // Local copies, because out is a byte pointer that could alias h, and the loop would then have
    // to reload the fields after each store.
    const PlaneCoordinates plane = h.plane;
    const double periodH = h.periodH, subPeriodH = h.subPeriodH, distortionH = h.distortionH;
    const double periodV = h.periodV, subPeriodV = h.subPeriodV, distortionV = h.distortionV;
    const double scale = h.sat;
    for (uint32_t i = 0; i < n; ++i) {
        // Below 2^31 the signed cast keeps the value, and signed integers convert to double with
        // plain vector instructions.
        const double k = double(int32_t(k0 + i));
        const double u = plane.u(k, j), v = plane.v(k, j);
        const double a = fastSin(u / periodH + distortionH * fastSin(v / subPeriodH));
        const double b = fastSin(v / periodV + distortionV * fastSin(u / subPeriodV));
        // The same formula as Harmonic::value, so change both together. The run gets here only
        // after fastRun has found directBytes true.
        out[i] = wrappedByte((a + b + 2.0) * scale * 255.0);
    }
}

bool harmonicRows(const Harmonic& h, uint32_t width, uint32_t first, uint32_t last, uint8_t* map) {
    for (uint32_t row = first; row < last; ++row) {
        const double j = double(row);
        uint8_t* out = map + size_t(row) * width;
        for (uint32_t k0 = 0; k0 < width; k0 += kRun) {
            // The last run of a row is cut to the pixels left, so nothing is written past the
            // width.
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

}  // namespace

DivergenceMap buildHarmonicMap(uint32_t width, uint32_t height, const HarmonicParams& p) {
    DivergenceMap map = allocateMap(width, height);
    if (!map) return nullptr;
    const Harmonic h(p);
    uint8_t* out = map.get();
    // The second argument estimates a row's time at 60 ns a pixel, so 60000 ns for a width of
    // 1000. Bands write separate rows of the map and need no lock.
    RowBands::run(height, width * 60.0, [&](uint32_t first, uint32_t last) {
        return harmonicRows(h, width, first, last, out);
    });
    return map;
}
