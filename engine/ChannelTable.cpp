// The colour tables of the attractor. One row is one cycle of a channel value,
// 0 -> 254 -> 255 -> 1 -> 0: even values climb through even values by about the
// factor 1 + a and odd values fall through odd values by about 1 - a, each by at
// least 2 per frame. The amplitude a of row d follows a raised cosine over the
// divergence values, so neighbouring divergence values drift apart in phase.
#include "engine/ChannelTable.h"

#include <cmath>
#include <new>

#include "engine/ToByte.h"

namespace {

// toByte(x, Clamp) without a call, for loops the compiler vectorises: below
// 0 (or not a number) 0, from 255 on 255, else truncated.
inline int32_t clampedValue(double x) {
    x = x > 0.0 ? x : 0.0;
    x = x < 255.0 ? x : 255.0;
    return int32_t(x);
}

}  // namespace

void buildCycleRow(double amplitude, uint8_t row[256]) {
    const double a = std::isnan(amplitude) ? 0.0 : amplitude;
    const double up = 1.0 + a, down = 1.0 - a;
    // Entry v = 2i (even) and v = 2i + 1 (odd) for i = 0 .. 127.
    for (int32_t i = 0; i < 128; ++i) {
        // Clamping to 0 .. 255 first changes nothing below: 255 and more end at 254.
        const int32_t even = 2 * i, odd = 2 * i + 1;
        int32_t j = clampedValue(up * even);
        j = j <= even ? j + 2 : j;
        j += j & 1;
        row[even] = uint8_t(j > 254 ? 254 : j);
        // Values below 0 would end at 1 as well, so 0 stands for them.
        int32_t k = clampedValue(down * odd);
        k = k >= odd ? k - 2 : k;
        k -= (k & 1) ^ 1;
        row[odd] = uint8_t(k < 1 ? 1 : k);
    }
    row[254] = 255;
    row[1] = 0;
}

std::unique_ptr<ChannelTable> buildChannelTable(const ColorAnimation& animation) {
    std::unique_ptr<ChannelTable> table(new (std::nothrow) ChannelTable);
    if (!table) return nullptr;
    const double energy = std::fmax(finiteParam(animation.energy), 0.0);
    const double frequency = std::fmax(finiteParam(animation.frequency), 0.0);
    const double quality = std::fmax(finiteParam(animation.quality), 0.0);
    const double phase = finiteParam(animation.phase);
    const double x = frequency * 0.012319971190548208;  // pi / 255
    for (int d = 0; d < 256; ++d) {
        const double angle = d * x + phase;
        // An angle beyond the range of doubles has no cosine; its wave is taken at 0.
        const double wave = std::isfinite(angle) ? (1.0 - std::cos(angle)) / 2.0 : 0.0;
        const double shape = std::pow(wave, quality);  // 0 to the power 0 is 1
        const double amplitude = shape == 0.0 ? 0.0 : energy * shape;
        buildCycleRow(amplitude, table->rows[d]);
    }
    return table;
}
