#pragma once
#include <cstdint>
#include <memory>

#include "engine/GainMultiplier.h"

struct FadeChannel;
struct FlashChannel;

// One row of 256 bytes per frame of a tone effect: entry v of row i is the
// output value of a channel whose canvas value is v at frame i. Beside each
// row, its gain multiplier (engine/GainMultiplier.h), when it has one.
class LuminosityTable {
public:
    // A table of `rows` rows, all 0; null when memory runs out or rows is 0.
    static std::unique_ptr<LuminosityTable> create(uint32_t rows);

    uint32_t rows() const { return rows_; }
    const uint8_t* row(uint32_t i) const { return data_.get() + size_t(i) * 256; }
    // Row i to write by hand: it forgets its multiplier, and frames look it up.
    uint8_t* rowToWrite(uint32_t i) {
        multipliers_[i] = kNoGainMultiplier;
        return data_.get() + size_t(i) * 256;
    }
    // Row i, entry v = v * gain, clamped to 0 .. 255 and truncated; and its multiplier.
    void setRowGain(uint32_t i, double gain);
    // The multiplier of row i, or kNoGainMultiplier.
    uint32_t multiplier(uint32_t i) const { return multipliers_[i]; }

private:
    LuminosityTable(uint32_t rows, std::unique_ptr<uint8_t[]> data, std::unique_ptr<uint32_t[]> multipliers);

    uint32_t rows_;
    std::unique_ptr<uint8_t[]> data_;
    std::unique_ptr<uint32_t[]> multipliers_;
};

// The fade-out table of one channel over `frames` frames; null for frames < 2.
std::unique_ptr<LuminosityTable> buildFadeTable(uint32_t frames, const FadeChannel& channel);
// The flash table of one channel over `frames` frames; null for frames < 3.
std::unique_ptr<LuminosityTable> buildFlashTable(uint32_t frames, const FlashChannel& channel);
