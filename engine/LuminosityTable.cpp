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
#include "engine/ToByte.h"

namespace {

// The largest effect table kept; the compiler's limit of 15000 frames is far below.
constexpr uint64_t kMaxTableBytes = uint64_t(1) << 28;

}  // namespace

LuminosityTable::LuminosityTable(uint32_t rows, std::unique_ptr<uint8_t[]> data)
    : rows_(rows), data_(std::move(data)) {}

std::unique_ptr<LuminosityTable> LuminosityTable::create(uint32_t rows) {
    const uint64_t bytes = uint64_t(rows) * 256;
    if (bytes == 0 || bytes > kMaxTableBytes) return nullptr;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(bytes)]());
    if (!data) return nullptr;
    std::unique_ptr<LuminosityTable> table(new (std::nothrow) LuminosityTable(rows, std::move(data)));
    return table;
}

void LuminosityTable::setRowGain(uint32_t i, double gain) {
    if (i >= rows_) return;
    uint8_t* out = row(i);
    for (int v = 0; v < 256; ++v) out[v] = toByte(v * gain, ByteRule::Clamp);
}

std::unique_ptr<LuminosityTable> buildFadeTable(uint32_t frames, const FadeChannel& channel) {
    if (frames < 2) return nullptr;
    std::unique_ptr<LuminosityTable> table = LuminosityTable::create(frames);
    if (!table) return nullptr;
    const double m = finiteParam(channel.median);
    const double s = finiteParam(channel.swing);
    const double q = std::fmax(finiteParam(channel.quality), 0.0);
    const double n = double(frames - 1);
    // s * exp(-q^2 x^2), where a bell that has died out contributes nothing
    // however large s is, and q x is formed first so that it overflows to
    // infinity (a bell of 0) rather than to 0 times infinity.
    auto bell = [&](double x) {
        if (q == 0.0 || x == 0.0) return s;
        const double qx = q * x;
        const double e = std::exp(-(qx * qx));
        return e == 0.0 ? 0.0 : s * e;
    };
    const double base = 1.0 - bell(m);
    const double o = bell(n - m) + base;
    for (uint32_t i = 0; i < frames; ++i) {
        const double di = double(i);
        table->setRowGain(i, bell(di - m) + base - o * di / n);
    }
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
    const double pm = p * m, tn = t * (n - m);
    const double bigA = std::exp(pm * pm);
    const double bigB = std::exp(tn * tn);
    for (uint32_t i = 0; i < frames; ++i) {
        const double di = double(i);
        double gain;
        if (di < m) {
            if (std::isfinite(bigA)) {
                const double px = p * (di - m);
                gain = a + s * (bigA * std::exp(-(px * px)) - 1.0) / (bigA - 1.0);
            } else {
                gain = a;
            }
        } else {
            if (std::isfinite(bigB)) {
                const double tx = t * (di - m);
                gain = b + (a - b + s) * (bigB * std::exp(-(tx * tx)) - 1.0) / (bigB - 1.0);
            } else {
                gain = b;
            }
        }
        table->setRowGain(i, gain);
    }
    return table;
}
