// Entry v = r of a row holds for the multipliers M with r <= v M / 2^16 < r + 1,
// or v M / 2^16 >= 255 when r = 255: the row's multipliers are the
// intersection of those ranges over v = 1 .. 255. A row that some real gain
// gives has one: the gains that give it form a gap between two fractions of
// denominators at most 255, at least 1 / 65025 wide, wider than 1 / 2^16.
#include "engine/GainMultiplier.h"

#include "engine/SmallDivisors.h"

namespace {
constexpr uint32_t kOne = 1u << 16;
// 255 from v = 1 on: no row asks for more.
constexpr uint32_t kLargest = 255u * kOne;
}  // namespace

uint32_t gainMultiplier(const uint8_t* row) {
    if (row[0] != 0) return kNoGainMultiplier;
    uint32_t low = 0, high = kLargest;
    for (uint32_t v = 1; v < 256; ++v) {
        const uint32_t r = row[v];
        const uint32_t atLeast = kSmallDivisors.divide(r * kOne + v - 1, v);
        // An entry of 255 sets no upper bound.
        const uint32_t atMost = r < 255 ? kSmallDivisors.divide((r + 1) * kOne - 1, v) : kLargest;
        low = atLeast > low ? atLeast : low;
        high = atMost < high ? atMost : high;
    }
    return low <= high && multipliesTo(low, row) ? low : kNoGainMultiplier;
}

uint32_t gainMultiplier(const uint8_t* row, double gain) {
    // The multiples of 1 / 2^16 nearest the gain on either side: one of them
    // lies in the gap of the gains that give the row, when the gain does.
    const double scaled = gain > 0.0 ? (gain < 255.0 ? gain * double(kOne) : double(kLargest)) : 0.0;
    const uint32_t down = uint32_t(scaled);
    if (multipliesTo(down, row)) return down;
    if (down < kLargest && multipliesTo(down + 1, row)) return down + 1;
    return gainMultiplier(row);
}

bool multipliesTo(uint32_t m, const uint8_t* row) {
    uint32_t wrong = 0;
    for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t scaled = (v * m) >> 16;
        wrong |= (scaled < 255 ? scaled : 255) ^ row[v];
    }
    return wrong == 0;
}
