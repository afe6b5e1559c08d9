/*
 * Reduces pictures to a small palette. A Histogram gathers pixels under 15-bit keys, build splits
 * those keys into boxes and averages each box into one colour, and indexOf then maps a key to its
 * closest colour. build has to run before indexOf or error, because it sizes the lookup table and
 * drops answers that belonged to the previous palette. Lookups are remembered in that table, so
 * error fills it as well.
 */
#include "programs/tilbex/film/ColourPalette.h"

#include <algorithm>

namespace {

// A half-open range of keys, never empty; pixels is the sum of their counts, which the splitting
// has to keep true.
struct Box {
    size_t begin;  // into the sorted key list
    size_t end;
    uint64_t pixels;
};

// Channel 0 is red, 1 green and 2 blue.
int channel(uint32_t colour, int c) { return int(colour >> (16 - 8 * c) & 0xFF); }

uint32_t distance(uint32_t a, uint32_t b) {
    int dr = channel(a, 0) - channel(b, 0), dg = channel(a, 1) - channel(b, 1), db = channel(a, 2) - channel(b, 2);
    // Green counts most and blue least, roughly as the eye sees them.
    return uint32_t(3 * dr * dr + 4 * dg * dg + 2 * db * db);
}

}  // namespace

ColourPalette::Histogram::Histogram() : counts_(kKeys, 0), sums_(size_t(kKeys) * 3, 0) {}

// Resets just the keys that were seen, which spares a sweep over all 32768 when a picture has few
// colours.
void ColourPalette::Histogram::clear() {
    for (uint32_t key : present_) {
        counts_[key] = 0;
        sums_[size_t(key) * 3] = sums_[size_t(key) * 3 + 1] = sums_[size_t(key) * 3 + 2] = 0;
    }
    present_.clear();
    pixels_ = 0;
}

// Adds to what is already counted, so call clear between unrelated pictures. Pixels are four bytes
// in the order blue, green, red and one that is ignored; pitch is the distance in bytes between
// rows.
void ColourPalette::Histogram::add(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = bits + size_t(y) * size_t(pitch);
        for (int32_t x = 0; x < width; ++x, p += 4) {
            uint32_t pixel = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            uint32_t key = keyOf(pixel);
            // The first pixel of a key lists it, so present_ holds no duplicates.
            if (counts_[key]++ == 0) present_.push_back(key);
            uint32_t* sum = &sums_[size_t(key) * 3];
            sum[0] += p[2];
            sum[1] += p[1];
            sum[2] += p[0];
        }
    }
    pixels_ += uint64_t(std::max(0, width)) * uint64_t(std::max(0, height));
}

uint32_t ColourPalette::Histogram::mean(uint32_t key) const {
    uint32_t n = counts_[key];
    if (!n) return 0;
    const uint32_t* sum = &sums_[size_t(key) * 3];
    // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 12 / 4 = 3.
    return ((sum[0] + n / 2) / n) << 16 | ((sum[1] + n / 2) / n) << 8 | ((sum[2] + n / 2) / n);
}

void ColourPalette::build(const Histogram& histogram) {
    colours_.clear();
    nearest_.assign(kKeys, -1);
    std::vector<uint32_t> keys = histogram.keys();
    if (keys.empty()) {
        // An empty picture still gets one colour, black, so that indexOf has an entry to answer
        // with.
        colours_.push_back(0);
        return;
    }
    // Indexed by key rather than by position, so the means stay valid while keys is being sorted.
    std::vector<uint32_t> means(kKeys, 0);
    for (uint32_t key : keys) means[key] = histogram.mean(key);
    std::vector<Box> boxes{{0, keys.size(), histogram.pixels()}};
    while (int(boxes.size()) < kMaxColours) {
        // Split the box with the most pixels that still holds two colours,
        // along its widest channel, where half of its pixels lie on each side.
        int chosen = -1;
        for (int i = 0; i < int(boxes.size()); ++i)
            if (boxes[size_t(i)].end - boxes[size_t(i)].begin > 1 &&
                (chosen < 0 || boxes[size_t(i)].pixels > boxes[size_t(chosen)].pixels))
                chosen = i;
        // Every box is down to one key, so the palette stays shorter than the limit.
        if (chosen < 0) break;
        Box box = boxes[size_t(chosen)];
        int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        for (size_t k = box.begin; k < box.end; ++k) {
            uint32_t c = means[keys[k]];
            for (int ch = 0; ch < 3; ++ch) {
                low[ch] = std::min(low[ch], channel(c, ch));
                high[ch] = std::max(high[ch], channel(c, ch));
            }
        }
        int axis = 0;
        for (int ch = 1; ch < 3; ++ch)
            if (high[ch] - low[ch] > high[axis] - low[axis]) axis = ch;
        // Reorders this box's own range alone; the ranges of the other boxes stay as they are.
        std::sort(keys.begin() + long(box.begin), keys.begin() + long(box.end), [&](uint32_t a, uint32_t b) {
            return channel(means[a], axis) < channel(means[b], axis);
        });
        // Counts 5, 3, 2 make half 5: the first key fits, the second would reach 8, so the box
        // splits 5 and 5. Stopping at end - 1 leaves the right part at least one key.
        uint64_t half = box.pixels / 2, seen = 0;
        size_t cut = box.begin;
        while (cut < box.end - 1 && seen + histogram.count(keys[cut]) <= half) seen += histogram.count(keys[cut++]);
        // A first key heavier than half is taken anyway, or the left part would be empty: counts
        // 8, 1, 1 split into 8 and 2.
        if (cut == box.begin) seen += histogram.count(keys[cut++]);
        boxes[size_t(chosen)] = Box{box.begin, cut, seen};
        boxes.push_back(Box{cut, box.end, box.pixels - seen});
    }
    for (const Box& box : boxes) {
        uint64_t sum[3] = {0, 0, 0};
        for (size_t k = box.begin; k < box.end; ++k) {
            uint32_t n = histogram.count(keys[k]);
            uint32_t c = means[keys[k]];
            for (int ch = 0; ch < 3; ++ch) sum[ch] += uint64_t(channel(c, ch)) * n;
        }
        uint64_t n = std::max<uint64_t>(1, box.pixels);
        colours_.push_back(uint32_t((sum[0] + n / 2) / n) << 16 | uint32_t((sum[1] + n / 2) / n) << 8 |
                           uint32_t((sum[2] + n / 2) / n));
    }
}

uint8_t ColourPalette::indexOf(uint32_t key, const Histogram& histogram) {
    // A reference into the table, so the result stored below is what later calls return, even when
    // they pass another histogram.
    int16_t& known = nearest_[key];
    if (known >= 0) return uint8_t(known);
    // Keys first seen in a later picture have no mean there yet; their centre serves.
    uint32_t colour = histogram.count(key) ? histogram.mean(key)
                                           : ((key >> 10 & 31) * 8 + 4) << 16 | ((key >> 5 & 31) * 8 + 4) << 8 | ((key & 31) * 8 + 4);
    uint32_t best = 0xFFFFFFFFu;
    int16_t index = 0;
    for (size_t i = 0; i < colours_.size(); ++i) {
        uint32_t d = distance(colour, colours_[i]);
        // Strictly less, so the earlier entry wins between equally distant colours.
        if (d < best) {
            best = d;
            index = int16_t(i);
        }
    }
    known = index;
    return uint8_t(index);
}

// Each key's mean stands for all its pixels, weighted by count; the spread of colours inside one
// key is not measured. The division drops the fraction.
uint64_t ColourPalette::error(const Histogram& histogram) {
    if (!histogram.pixels()) return 0;
    uint64_t total = 0;
    for (uint32_t key : histogram.keys())
        total += uint64_t(histogram.count(key)) * distance(histogram.mean(key), colours_[indexOf(key, histogram)]);
    return total / histogram.pixels();
}
