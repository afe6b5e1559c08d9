#pragma once
#include <cstdint>
#include <vector>

// Up to 255 colours for a picture of 0x00RRGGBB pixels, chosen by median cut
// over a histogram of 15-bit colours (5 bits a channel), and a table from
// each 15-bit colour to the nearest palette entry.
class ColourPalette {
public:
    static constexpr int kMaxColours = 255;
    static constexpr uint32_t kKeys = 1u << 15;

    // The histogram of one picture: counts and colour sums per 15-bit key.
    class Histogram {
    public:
        Histogram();
        void clear();
        void add(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch);
        uint32_t count(uint32_t key) const { return counts_[key]; }
        // The mean colour of the pixels of a key.
        uint32_t mean(uint32_t key) const;
        const std::vector<uint32_t>& keys() const { return present_; }
        uint64_t pixels() const { return pixels_; }

    private:
        std::vector<uint32_t> counts_;
        std::vector<uint32_t> sums_;  // red, green, blue per key
        std::vector<uint32_t> present_;
        uint64_t pixels_ = 0;
    };

    static uint32_t keyOf(uint32_t pixel) {
        return (pixel >> 9 & 0x7C00u) | (pixel >> 6 & 0x03E0u) | (pixel >> 3 & 0x001Fu);
    }

    // Chooses the colours for a histogram.
    void build(const Histogram& histogram);
    // The palette entry for a key, found on first use.
    uint8_t indexOf(uint32_t key, const Histogram& histogram);
    // The mean squared distance per pixel between the picture and its palette colours.
    uint64_t error(const Histogram& histogram);

    const std::vector<uint32_t>& colours() const { return colours_; }

private:
    std::vector<uint32_t> colours_;
    std::vector<int16_t> nearest_;  // per key; -1 not yet known
};
