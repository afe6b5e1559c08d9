// The map's runs of 64 pixels laid out as windows of multipliers.
#include "engine/AttractorWindows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/CycleMultipliers.h"

namespace {

// Appends the map columns of a run's marks (bit j: column first + j).
uint32_t listMarked(uint64_t marks, uint32_t first, uint16_t* listed, uint32_t next) {
    // Clearing the lowest set bit each time yields the columns in ascending order: marks 0b101000
    // with first 64 appends 67, then 69.
    for (; marks; marks &= marks - 1) listed[next++] = uint16_t(first + uint32_t(__builtin_ctzll(marks)));
    return next;
}

}  // namespace

// Counts the marked pixels first so that the list can be allocated once, then fills the tables by
// value and the layout by row and run. The map must hold width x height bytes; columns past the
// last whole run are not laid out.
std::unique_ptr<AttractorWindows> AttractorWindows::make(const CycleMultipliers& m, const uint8_t* map,
                                                         uint32_t width, uint32_t height) {
    // Map columns are listed in 16 bits.
    if (!map || width < kRun || width > 65536 || height == 0) return nullptr;
    std::unique_ptr<AttractorWindows> w(new (std::nothrow) AttractorWindows);
    if (!w) return nullptr;
    w->width = width;
    w->height = height;
    w->runs = width / kRun;
    const size_t runs = size_t(w->runs) * height;
    w->places.reset(new (std::nothrow) uint8_t[runs * kRun]);
    w->firsts.reset(new (std::nothrow) uint16_t[runs * (kRun / kGroup)]);
    w->mixed.reset(new (std::nothrow) uint8_t[runs]);
    w->listStarts.reset(new (std::nothrow) uint32_t[size_t(height) + 1]);
    if (!w->places || !w->firsts || !w->mixed || !w->listStarts) return nullptr;
    // The pixels to list: those of values without a multiplier, but in wide
    // groups, counted first.
    size_t listed = 0;
    // The same test over the same columns as the marks below, so the list has room for each column
    // appended.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t k = 0; k < w->runs * kRun; ++k) listed += m.lookedUp[map[size_t(y) * width + k]] >> 7;
    // Positions in the list are kept in 32 bits.
    if (listed > UINT32_MAX) return nullptr;
    w->listed.reset(new (std::nothrow) uint16_t[std::max<size_t>(listed, 1)]);
    if (!w->listed) return nullptr;
    uint32_t next = 0;
    // The tables come uninitialised from new. The zeros past value 255 let a window start at any
    // value: two windows from 255 read up to entry 318 of 320.
    std::memset(w->blueRed, 0, sizeof w->blueRed);
    std::memset(w->green, 0, sizeof w->green);
    std::memset(w->wideBlue, 0, sizeof w->wideBlue);
    std::memset(w->wideGreen, 0, sizeof w->wideGreen);
    std::memset(w->wideRed, 0, sizeof w->wideRed);
    for (uint32_t d = 0; d < 256; ++d) {
        const uint8_t blueRed[4] = {m.low[0][d], m.high[0][d], m.low[2][d], m.high[2][d]};
        const uint8_t green[4] = {m.low[1][d], m.high[1][d], m.low[1][d], m.high[1][d]};
        std::memcpy(w->blueRed + 4 * d, blueRed, 4);
        std::memcpy(w->green + 4 * d, green, 4);
        uint8_t* wide[3] = {w->wideBlue, w->wideGreen, w->wideRed};
        for (int c = 0; c < 3; ++c) {
            wide[c][2 * d] = m.low[c][d];
            wide[c][2 * d + 1] = m.high[c][d];
        }
    }
    for (uint32_t y = 0; y < height; ++y) {
        w->listStarts[y] = next;
        for (uint32_t r = 0; r < w->runs; ++r) {
            const size_t run = size_t(y) * w->runs + r;
            const uint8_t* d = map + size_t(y) * width + size_t(r) * kRun;
            uint8_t* places = w->places.get() + run * kRun;
            uint64_t marks = 0;
            for (uint32_t j = 0; j < kRun; ++j) marks |= uint64_t(m.lookedUp[d[j]] >> 7) << j;
            // Pixel i of the run, from the left, has map value kRun - 1 - i.
            const uint8_t runLow = *std::min_element(d, d + kRun), runHigh = *std::max_element(d, d + kRun);
            // At most 31 values above the lowest, so the largest place is 4 * 31 = 124 and its
            // last byte 127, still inside two registers of 64 bytes.
            if (runHigh - runLow < int(kWindow)) {
                // The whole run within one window.
                for (uint32_t g = 0; g < kRun / kGroup; ++g) w->firsts[run * (kRun / kGroup) + g] = runLow;
                for (uint32_t i = 0; i < kRun; ++i) places[i] = uint8_t(4 * (d[kRun - 1 - i] - runLow));
                w->mixed[run] = kOneWindow;
                next = listMarked(marks, r * kRun, w->listed.get(), next);
                continue;
            }
            // The largest place here is 2 * 63 = 126, its second byte 127, so two registers
            // suffice again.
            if (runHigh - runLow < int(kWideWindow)) {
                // Within one window of 16-bit multipliers: twice the place.
                for (uint32_t g = 0; g < kRun / kGroup; ++g) w->firsts[run * (kRun / kGroup) + g] = runLow;
                for (uint32_t i = 0; i < kRun; ++i) places[i] = uint8_t(2 * (d[kRun - 1 - i] - runLow));
                w->mixed[run] = kOneWideWindow;
                next = listMarked(marks, r * kRun, w->listed.get(), next);
                continue;
            }
            for (uint32_t g = 0; g < kRun / kGroup; ++g) {
                // Group 0 takes the run's last 16 columns, 48 to 63, and group 3 the first 16,
                // matching the mirrored places.
                const uint8_t* values = d + kRun - kGroup * (g + 1);
                const uint8_t low = *std::min_element(values, values + kGroup);
                const uint8_t high = *std::max_element(values, values + kGroup);
                uint16_t& first = w->firsts[run * (kRun / kGroup) + g];
                if (high - low >= int(2 * kWindow)) {
                    // Each pixel's multipliers gathered by its value.
                    first = kWide;
                    for (uint32_t i = kGroup * g; i < kGroup * (g + 1); ++i) places[i] = d[kRun - 1 - i];
                    continue;
                }
                // Values 40 to 90 span 50, so first is 0x128 and the place of 90 is 4 * 50 = 200,
                // whose bit 7 selects the second window. At most 0x1FF results, so it cannot be
                // mistaken for kWide.
                first = uint16_t(low | (high - low >= int(kWindow) ? kTwoWindows : 0));
                for (uint32_t i = kGroup * g; i < kGroup * (g + 1); ++i)
                    places[i] = uint8_t(4 * (d[kRun - 1 - i] - low));
            }
            w->mixed[run] = kMixed;
            ++w->mixedRuns;
            // Each kind of run appends its marks in run order, which keeps a row's columns
            // ascending; the loop over stretches relies on this to stop at the first column of the
            // next one.
            next = listMarked(marks, r * kRun, w->listed.get(), next);
        }
    }
    // The closing entry, since the last row's end is read from listStarts[y + 1] too.
    w->listStarts[height] = next;
    return w;
}
