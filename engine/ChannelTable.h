#pragma once
#include <cstdint>
#include <memory>

#include "engine/ColorAnimation.h"

// 256 rows of 256 bytes: row d serves pixels of divergence value d, and entry v
// of that row is the next value of a channel whose current value is v.
struct ChannelTable {
    uint8_t rows[256][256];
};

// Fills one row of the cycle 0 -> 254 -> 255 -> 1 -> 0: even values climb by
// about the factor 1 + amplitude, odd values fall by about 1 - amplitude.
void buildCycleRow(double amplitude, uint8_t row[256]);

// The table of one channel's animation; null when memory runs out.
std::unique_ptr<ChannelTable> buildChannelTable(const ColorAnimation& animation);
