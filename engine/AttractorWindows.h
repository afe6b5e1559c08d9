#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct CycleMultipliers;

// The divergence map laid out, when the painter is made, for the VBMI loop
// that computes the attractor's rows (engine/AttractorWindowsVbmi.cpp). The
// maps vary smoothly: the 16 values of a group of 16 pixels nearly always
// lie within 32 consecutive values (in the collection's maps at 1920 x 1080
// 84-100 % of the groups, and all in the benchmark's), so that the group's
// multipliers fit a window of two registers: 32 values of four bytes, the
// blue and red multipliers (16 bits each) in one table, green's twice in
// the other, which one two-register byte permute each looks up for the 16
// pixels at once, already in the pixels' lanes. A group within 64 values
// takes two windows. Each group keeps the first value of its window and,
// for each pixel, in the canvas's order (the map is mirrored), four times
// its value's place in the window: the byte place of its multipliers, whose
// bit 7 picks the second window. A run beyond one window but within 64
// values takes one window of 16-bit multipliers instead, each channel's
// alone in two registers, its places twice the values' (three permutes a
// group where two windows take four and a blend: 1.56x a memcpy of a 1920
// x 1080 canvas where such runs took their groups' windows, 1.64x, one
// core, alternated, medians of 7, load 2.2-2.4). Groups that span more are
// "wide": their places are their values, by which their multipliers are
// gathered. A run of four groups within one window keeps one for all four
// (the loop's fast path: in the benchmark's map 98 % of the runs). The pixels whose rows have no multiplier are listed by row, to be
// looked up from the tables before their stretch of the row is computed and
// put back after it: a run's own marks, tested, saved and stepped through in
// every run, took 1.72x a memcpy of a 1920 x 1080 canvas where the lists
// took 1.67x (the benchmark's map: one value without a multiplier, 7 % of
// the runs with a pixel of it; one core, alternated, medians of 7, load
// 3-4). Keeping the runs' marks instead, for masked stores that leave the
// listed pixels to be stepped in place after the runs, took 1.66x where the
// lists took 1.60x.
struct AttractorWindows {
    static constexpr uint32_t kRun = 64;            // pixels a run
    static constexpr uint32_t kGroup = 16;          // pixels a group: a register of pixels
    static constexpr uint32_t kWindow = 32;         // values a window
    static constexpr uint16_t kTwoWindows = 0x100;  // beside the first value of a group within 64 values
    static constexpr uint16_t kWide = 0xFFFF;       // first value of a wide group
    static constexpr uint32_t kWideWindow = 64;     // values a window of 16-bit multipliers
    static constexpr uint8_t kOneWindow = 0, kMixed = 1, kOneWideWindow = 2;  // kinds of run
    // Beyond one run in this many of mixed groups the painter keeps none,
    // and the loop that looks every multiplier up by value runs instead: such
    // a run costs more than that loop's (the collection's rougher maps, 5-40 %
    // of their runs beyond one window, painted 1.2-1.3x slower by windows),
    // a run within one window about 0.8 of it.
    static constexpr size_t kMixedShare = 16;
    // Runs a stretch of the row whose listed pixels are looked up together:
    // what they leave fits the loop's stack (4 bytes a pixel). 32 measured
    // the same at 1920 x 1080 (1.61x a memcpy against 1.61x).
    static constexpr uint32_t kStretchRuns = 8;

    uint32_t width = 0, height = 0;
    uint32_t runs = 0;                    // whole runs a row: width / kRun
    size_t mixedRuns = 0;                 // runs of mixed groups (kMixed), of all rows
    std::unique_ptr<uint8_t[]> places;    // by row and run, kRun bytes
    std::unique_ptr<uint16_t[]> firsts;   // by row, run and group: the window's first value (| kTwoWindows), or kWide
    std::unique_ptr<uint8_t[]> mixed;     // by row and run: its kind (kOneWindow, kMixed, kOneWideWindow)
    // By row, from listStarts[y] to listStarts[y + 1]: the map columns, in
    // order, of the pixels in whole runs looked up from the tables (their rows
    // have no multiplier; wide groups are looked up whole, apart).
    std::unique_ptr<uint32_t[]> listStarts;
    std::unique_ptr<uint16_t[]> listed;
    // By divergence value, the 16-bit multipliers, low byte first, of blue
    // and red, and of green twice; two windows' worth of zeros beyond 255.
    alignas(64) uint8_t blueRed[4 * (256 + 2 * kWindow)];
    alignas(64) uint8_t green[4 * (256 + 2 * kWindow)];
    // By divergence value, each channel's 16-bit multiplier alone, for runs
    // within 64 values (a window of two registers a channel); a window's
    // worth of zeros beyond 255.
    alignas(64) uint8_t wideBlue[2 * (256 + kWideWindow)];
    alignas(64) uint8_t wideGreen[2 * (256 + kWideWindow)];
    alignas(64) uint8_t wideRed[2 * (256 + kWideWindow)];

    // The windows of a map of width x height values by the tables'
    // multipliers; null where a row has no whole run or memory runs out.
    static std::unique_ptr<AttractorWindows> make(const CycleMultipliers& m, const uint8_t* map, uint32_t width,
                                                  uint32_t height);
};
