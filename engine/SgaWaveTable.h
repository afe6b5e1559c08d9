#pragma once
#include <cstdint>

// The 4096-entry wave of one SGA effect (values 0 .. 127, both ends tapered
// to 0). Built on first use and kept for the rest of the process.
class SgaWaveTable {
public:
    static constexpr uint32_t kSize = 4096;
    static constexpr uint32_t kMask = kSize - 1;

    // The shared table of effect 1 (flares), 2 (boxes) or 3 (tessellated
    // cells); null for any other code. Safe to call from several threads.
    static const SgaWaveTable* forEffect(int32_t code);

    uint8_t operator[](uint32_t i) const { return entries_[i & kMask]; }
    const uint8_t* entries() const { return entries_; }

private:
    explicit SgaWaveTable(int32_t code);

    uint8_t entries_[kSize] = {};
};
