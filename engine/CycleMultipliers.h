#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// The cycle rows of the attractor's tables as arithmetic: for most rows one
// 16-bit multiplier m gives each entry from q = (v * m) >> 16 (see
// cycleStep), which a vector of channel values computes without loads. The
// multipliers are found from the bytes of the rows alone and checked against
// every entry, so wherever they are used they give the rows' own values.
// Rows without one (an amplitude near a fraction of small denominator, whose
// products in double precision round to both sides of a whole number; from
// about 1 on; rows not made by buildCycleRow) are marked, and the pixels of
// their divergence values are looked up in the tables instead.
struct CycleMultipliers {
    // By channel (blue, green, red) and divergence value: the multiplier's
    // low and high byte (0 where the row has none).
    uint8_t low[3][256];
    uint8_t high[3][256];
    // By divergence value: 0x80 when a row of that value has no multiplier.
    uint8_t lookedUp[256];
    uint32_t rowsLookedUp;  // divergence values marked
};

// The next value of channel value v (0 .. 255) by multiplier m, q being
// (v * m) >> 16: an even v climbs to (v + 1 + max(q, 2)) rounded down to even,
// at most 254 (254 itself to 255); an odd v falls to (v - 2 - q) rounded up to
// odd, at least 1 (1 itself to 0).
uint8_t cycleStep(uint32_t v, uint32_t m);

// A multiplier for which cycleStep gives every entry of the row; false when
// there is none (amplitudes from about 1 on, rows not made by buildCycleRow).
bool findCycleMultiplier(const uint8_t row[256], uint16_t& m);

// The multipliers of the attractor's interleaved tables (768 bytes per
// divergence value: blue, green, red); null when memory runs out.
std::unique_ptr<CycleMultipliers> findCycleMultipliers(const uint8_t* tables);

// How many of the map's `count` divergence values are marked.
size_t valuesLookedUp(const CycleMultipliers& m, const uint8_t* map, size_t count);
