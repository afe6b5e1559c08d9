#pragma once
#include <cstdint>

// A row of a tone effect that is a linear gain, entry v = min(255, floor(v * g)),
// is also min(255, (v * M) >> 16) for a whole number M below 2^24 (so that
// v * M fits 32 bits): the frame can then multiply rather than look up.
constexpr uint32_t kNoGainMultiplier = 0xFFFFFFFFu;

// The smallest such M for the 256 entries of `row`, found from the bytes
// alone and checked against every one of them; kNoGainMultiplier when none
// gives the row (a row made by hand, or one that no single gain gives).
uint32_t gainMultiplier(const uint8_t* row);
// The same for a row made with `gain`: its multiplier, cut down or rounded up,
// nearly always gives the row and is tried first; else the search above.
uint32_t gainMultiplier(const uint8_t* row, double gain);
// Whether M gives every entry of the row.
bool multipliesTo(uint32_t m, const uint8_t* row);
