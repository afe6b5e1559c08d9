// The colour tables of the attractor. One row is one cycle of a channel value,
// 0 -> 254 -> 255 -> 1 -> 0: even values climb through even values by about the
// factor 1 + a and odd values fall through odd values by about 1 - a, each by at
// least 2 per frame. The amplitude a of row d follows a raised cosine over the
// divergence values, so neighbouring divergence values drift apart in phase.
#include "engine/ChannelTable.h"

#include <cmath>
#include <new>

#include "engine/ToByte.h"

void buildCycleRow(double amplitude, uint8_t row[256]) {
    const double a = std::isnan(amplitude) ? 0.0 : amplitude;
    for (int v = 0; v < 256; v += 2) {
        // Clamping to 0 .. 255 first changes nothing below: 255 and more end at 254.
        int j = toByte((1.0 + a) * v, ByteRule::Clamp);
        if (j <= v) j += 2;
        if (j & 1) j += 1;
        if (j > 254) j = 254;
        row[v] = uint8_t(j);
    }
    for (int v = 1; v < 256; v += 2) {
        // Values below 0 would end at 1 as well, so 0 stands for them.
        int j = toByte((1.0 - a) * v, ByteRule::Clamp);
        if (j >= v) j -= 2;
        if (!(j & 1)) j -= 1;
        if (j < 1) j = 1;
        row[v] = uint8_t(j);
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
