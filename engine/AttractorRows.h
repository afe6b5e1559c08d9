#pragma once
#include <cstddef>
#include <cstdint>

struct AttractorWindows;
struct CycleMultipliers;

// One iteration of the attractor over rows first .. last - 1 of a canvas of
// `width` pixels, rows `pitch` bytes apart: the pixel in column width - 1 - k
// of row y takes blue, green and red from the rows of divergence value
// map[y * width + k] of the interleaved tables (768 bytes per value: blue,
// green, red), and byte 3 becomes 0. The tables' multipliers, when they have
// them (or null), let processors with AVX-512 VBMI compute the rows instead
// of loading them, fastest from the map's windows of them (or null: made for
// this map and width). The loops are the fastest this processor runs
// (engine/FrameKernels.h).
void attractorRows(const uint8_t* tables, const CycleMultipliers* multipliers, const AttractorWindows* windows,
                   const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch, int32_t first, int32_t last);

// The same one pixel at a time, as every processor runs it (and the
// reference the tests compare the fast form with).
void attractorRowsPlain(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                        int32_t first, int32_t last);

// The next pixel of `before` by the rows of divergence value d of the
// tables, byte 3 0.
inline uint32_t attractorPixel(const uint8_t* tables, uint32_t d, const uint8_t* before) {
    const uint8_t* t = tables + size_t(d) * 768;
    return uint32_t(t[before[0]]) | uint32_t(t[256 + before[1]]) << 8 | uint32_t(t[512 + before[2]]) << 16;
}
