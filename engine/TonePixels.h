#pragma once
// What every tone kernel shares: the pixels looked up one at a time (the
// plain loop, and the pixels at the end of a row after the vectors), and the
// multipliers' range that 16-bit lanes multiply.
#include <cstdint>
#include <cstring>

#include "engine/ToneRows.h"

inline void tonePixels(const uint8_t* s, uint8_t* d, int32_t count, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue) {
    for (int32_t x = 0; x < count; ++x, s += 4, d += 4) {
        const uint32_t w = uint32_t(blue[s[0]]) | uint32_t(green[s[1]]) << 8 | uint32_t(red[s[2]]) << 16;
        std::memcpy(d, &w, 4);
    }
}

// Whether every multiplier is below `limit` (a missing one never is).
inline bool allBelow(const ToneGains& g, uint32_t limit) {
    return g.red < limit && g.green < limit && g.blue < limit;
}

// While every multiplier's part above 2^16 is below 128, no multiplied
// channel reaches 2^15 (255 * 127 + 255), and narrowing to bytes with
// signed saturation clamps at 255.
constexpr uint32_t kBelow128 = 128u << 16;
