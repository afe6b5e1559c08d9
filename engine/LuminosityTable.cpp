// The gain tables of the tone effects, one row per frame: entry v of row i is
// v times the channel's gain at frame i, clamped to 0 .. 255.
//
// Fade-out: gain(i) = s E(i - m) + base - o i / n with E(x) = exp(-q^2 x^2): a
// straight fade from 1 to 0 with a bell of height s at frame m laid on it, the
// line through the bell's values at both ends taken off so that the ends stay
// 1 and 0.
//
// Flash: a Gaussian front of steepness p from the initial luminosity a up to
// a + s at the median frame m, then a Gaussian tail of steepness t down (or
// up) to the finish luminosity b at the last frame.
#include "engine/LuminosityTable.h"

#include <cmath>
#include <new>

#include "engine/FadeChannel.h"
#include "engine/FlashChannel.h"
#include "engine/RowBands.h"
#include "engine/ToByte.h"
#include "engine/VectorClones.h"

namespace {

// The largest effect table kept; the compiler's limit of 15000 frames is far below.
constexpr uint64_t kMaxTableBytes = uint64_t(1) << 28;

}  // namespace

LuminosityTable::LuminosityTable(uint32_t rows, std::unique_ptr<uint8_t[]> data,
                                 std::unique_ptr<uint32_t[]> multipliers)
    : rows_(rows), data_(std::move(data)), multipliers_(std::move(multipliers)) {}

std::unique_ptr<LuminosityTable> LuminosityTable::create(uint32_t rows) {
    const uint64_t bytes = uint64_t(rows) * 256;
    if (bytes == 0 || bytes > kMaxTableBytes) return nullptr;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(bytes)]());
    // Rows of 0 multiply by 0.
    std::unique_ptr<uint32_t[]> multipliers(new (std::nothrow) uint32_t[rows]());
    if (!data || !multipliers) return nullptr;
    std::unique_ptr<LuminosityTable> table(
        new (std::nothrow) LuminosityTable(rows, std::move(data), std::move(multipliers)));
    return table;
}

namespace {

// Entry v = toByte(v * gain, Clamp), without a call so that the loop
// vectorises: below 0 (or not a number) 0, from 255 on 255, else truncated.
TILBEX_VECTOR_FUNCTION(void, fillGainRow, (uint8_t* out, double gain), (out, gain)) {
    for (int32_t v = 0; v < 256; ++v) {
        double x = double(v) * gain;
        x = x > 0.0 ? x : 0.0;
        x = x < 255.0 ? x : 255.0;
        out[v] = uint8_t(int32_t(x));
    }
}

// About the time one row takes, to decide whether rows go to several threads.
constexpr double kNanosPerRow = 400.0;

}  // namespace

void LuminosityTable::setRowGain(uint32_t i, double gain) {
    if (i >= rows_) return;
    uint8_t* entries = data_.get() + size_t(i) * 256;
    fillGainRow(entries, gain);
    multipliers_[i] = gainMultiplier(entries, gain);
}

std::unique_ptr<LuminosityTable> buildFadeTable(uint32_t frames, const FadeChannel& channel) {
    if (frames < 2) return nullptr;
    std::unique_ptr<LuminosityTable> table = LuminosityTable::create(frames);
    if (!table) return nullptr;
    const double m = finiteParam(channel.median);
    const double s = finiteParam(channel.swing);
    const double q = std::fmax(finiteParam(channel.quality), 0.0);
    const double n = double(frames - 1);
    // s * exp(-q^2 x^2). A bell that has died out adds nothing however large s
    // is, and q x is formed first, so that it overflows to infinity (a bell of
    // 0) rather than giving 0 times infinity.
    auto bell = [&](double x) {
        if (q == 0.0 || x == 0.0) return s;
        const double qx = q * x;
        const double e = std::exp(-(qx * qx));
        return e == 0.0 ? 0.0 : s * e;
    };
    // gain(i) = s E(i - m) + base - o i / n with base = 1 - s E(m), grouped so
    // that frame 0 gives exactly 1 and frame n exactly 0.
    const double bellAtStart = bell(m);
    const double o = (bell(n - m) - bellAtStart) + 1.0;
    LuminosityTable& rows = *table;
    RowBands::run(frames, kNanosPerRow, [&](uint32_t first, uint32_t last) {
        for (uint32_t i = first; i < last; ++i) {
            const double di = double(i);
            rows.setRowGain(i, ((bell(di - m) - bellAtStart) + 1.0) - o * (di / n));
        }
        return true;
    });
    return table;
}

std::unique_ptr<LuminosityTable> buildFlashTable(uint32_t frames, const FlashChannel& channel) {
    if (frames < 3) return nullptr;
    std::unique_ptr<LuminosityTable> table = LuminosityTable::create(frames);
    if (!table) return nullptr;
    // Luminosities below 0 (or not numbers) are 0, qualities at least 0.00001.
    const double a = std::fmax(finiteParam(channel.initialLuminosity), 0.0);
    const double b = std::fmax(finiteParam(channel.finishLuminosity), 0.0);
    const double s = finiteParam(channel.swing);
    const double p = std::fmax(finiteParam(channel.frontQuality, 0.00001), 0.00001);
    const double t = std::fmax(finiteParam(channel.tailQuality, 0.00001), 0.00001);
    const double n = double(frames - 1);
    // The peak lies within 1 .. N - 2, so that both the front and the tail exist.
    double m = std::fmax(1.0, finiteParam(channel.median, 1.0));
    if (m >= double(frames - 2)) m = double(frames - 2);
    // A = exp(p^2 m^2) and B = exp(t^2 (n - m)^2); an infinite one flattens its side.
    const double pm = p * m, tn = t * (n - m);
    const bool frontCurves = std::isfinite(std::exp(pm * pm));
    const bool tailCurves = std::isfinite(std::exp(tn * tn));
    // (A exp(-p^2 (i - m)^2) - 1) / (A - 1) is expm1(p^2 i (2m - i)) / expm1(p^2 m^2):
    // exactly 0 at frame 0 and 1 at the peak. The tail likewise with
    // (n - m)^2 - (i - m)^2 = (n - i)((n - m) + (i - m)): exactly 1 at the peak, 0 at frame n.
    const double pp = p * p, tt = t * t;
    const double frontScale = frontCurves ? std::expm1(pp * m * m) : 1.0;
    const double tailScale = tailCurves ? std::expm1(tt * (n - m) * (n - m)) : 1.0;
    const double tailSwing = a - b + s;
    // c * r where a share r of 0 adds nothing, even to an overflowed c.
    auto part = [](double c, double r) { return r == 0.0 ? 0.0 : c * r; };
    LuminosityTable& rows = *table;
    RowBands::run(frames, kNanosPerRow, [&](uint32_t first, uint32_t last) {
        for (uint32_t i = first; i < last; ++i) {
            const double di = double(i);
            double gain;
            if (di < m) {
                gain = frontCurves ? a + part(s, std::expm1(pp * di * (2.0 * m - di)) / frontScale) : a;
            } else {
                gain = tailCurves ? b + part(tailSwing, std::expm1(tt * (n - di) * ((n - m) + (di - m))) / tailScale)
                                  : b;
            }
            rows.setRowGain(i, gain);
        }
        return true;
    });
    return table;
}
