#pragma once
#include <cstdint>
#include <memory>

struct FadeChannel;
struct FlashChannel;

// One row of 256 bytes per frame of a tone effect: entry v of row i is the
// output value of a channel whose canvas value is v at frame i.
class LuminosityTable {
public:
    // A table of `rows` rows, all 0; null when memory runs out or rows is 0.
    static std::unique_ptr<LuminosityTable> create(uint32_t rows);

    uint32_t rows() const { return rows_; }
    const uint8_t* row(uint32_t i) const { return data_.get() + size_t(i) * 256; }
    uint8_t* row(uint32_t i) { return data_.get() + size_t(i) * 256; }
    // Row i, entry v = v * gain, clamped to 0 .. 255 and truncated.
    void setRowGain(uint32_t i, double gain);

private:
    LuminosityTable(uint32_t rows, std::unique_ptr<uint8_t[]> data);

    uint32_t rows_;
    std::unique_ptr<uint8_t[]> data_;
};

// The fade-out table of one channel over `frames` frames; null for frames < 2.
std::unique_ptr<LuminosityTable> buildFadeTable(uint32_t frames, const FadeChannel& channel);
// The flash table of one channel over `frames` frames; null for frames < 3.
std::unique_ptr<LuminosityTable> buildFlashTable(uint32_t frames, const FlashChannel& channel);
