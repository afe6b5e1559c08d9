// The attractor's step with AVX-512 VBMI from the map's windows
// (engine/AttractorWindows.h): no table entry is loaded and no multiplier is
// looked up among all 256 values. Each group of 16 pixels loads its window of
// multipliers, spreads the pixels' byte places into the four bytes of their
// lanes with one permute, and one two-register permute for blue and red and
// one for green then give the multipliers beside the channel values: 12
// permutes a run of 64 pixels (up to 20 where groups take two windows) where
// the loop that looks them up among all 256 values takes 25
// (engine/AttractorRowsVbmi.cpp). A run within one window loads it once for
// its four groups: the window loads of each group apart cost more than the
// permutes they save (2.1x a memcpy of a 1920 x 1080 canvas where one window
// a run took 1.6x, the loads alone 1.8x against 1.1x). Wide groups are
// looked up pixel by pixel, and the pixels whose rows have no multiplier
// after their run. Measured on one core at 1920 x 1080, the benchmark's map
// (98 % of its runs within one window), alternated, medians of 15, load
// 0.8-1.0: 1.73-1.74x a memcpy of the canvas where the loop by all 256
// values took 2.10-2.19x; this loop's loads and stores alone (windows,
// places, the pixels loaded and stored) take 1.09-1.10x, so that its
// arithmetic, not the memory, is what is left above the memcpy.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_VBMI
#include <cstring>

#include "engine/AttractorPixels.h"
#include "engine/AttractorWindows.h"
#include "engine/CycleStepsVbmi.h"
#include "engine/KernelChecks.h"

namespace {

// The spread of 16 pixels' places: byte 4i + b of group g is place 16g + i.
struct Spreads {
    alignas(64) uint8_t group[4][64];
};

void makeSpreads(Spreads& s) {
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 64; ++i) s.group[g][i] = uint8_t(16 * g + i / 4);
}

struct Constants {
    __m512i spread[4];
    __m512i bytes;    // 0, 1, 2, 3 in each pixel's lane: the multipliers' bytes beside the place
    __m512i blueRed;  // the blue and red bytes of each pixel
    __m512i greenByte;
};

// One window (kTwo: two) of one table: 32 (64) values of four bytes.
struct Window {
    __m512i part[4];
};

template <bool kTwo>
TILBEX_VBMI_TARGET inline void loadWindow(const uint8_t* table, Window& w) {
    for (int i = 0; i < (kTwo ? 4 : 2); ++i) w.part[i] = _mm512_loadu_si512(table + 64 * i);
}

template <bool kTwo>
TILBEX_VBMI_TARGET inline __m512i lookUp(const Window& w, __m512i index) {
    const __m512i first = _mm512_permutex2var_epi8(w.part[0], index, w.part[1]);
    if (!kTwo) return first;
    // Places from 128 on (bit 7) are in the second window.
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), first,
                                  _mm512_permutex2var_epi8(w.part[2], index, w.part[3]));
}

// The 16 pixels of group g of a run from px on, their places in `place`.
template <bool kTwo>
TILBEX_VBMI_TARGET inline void stepGroup(const Window& blueRed, const Window& green, __m512i place, int g,
                                         const Constants& c, uint8_t* px) {
    // (The zero-masking permute is the plain instruction; GCC 12 warns of the
    // plain form's unset source.)
    const __m512i index = _mm512_or_si512(_mm512_maskz_permutexvar_epi8(~0ull, c.spread[g], place), c.bytes);
    const __m512i mBlueRed = lookUp<kTwo>(blueRed, index), mGreen = lookUp<kTwo>(green, index);
    const __m512i p = _mm512_loadu_si512(px);
    // q = (v * m) >> 16 of each channel value, at most 254: blue and red in
    // the 16-bit lanes of their bytes; green in the high byte of blue's,
    // where (256 v * m) >> 16 has q in its high byte.
    const __m512i qBlueRed = _mm512_mulhi_epu16(_mm512_and_si512(p, c.blueRed), mBlueRed);
    const __m512i qGreen = _mm512_mulhi_epu16(_mm512_and_si512(p, c.greenByte), mGreen);
    const __m512i q = _mm512_ternarylogic_epi32(qBlueRed, qGreen, c.greenByte, 0xF8);
    _mm512_storeu_si512(px, cycleSteps(p, q));
}

// A run whose groups each have their own windows, or are wide: pixels
// 16g .. 16g + 15 have map values 48 - 16g .. 63 - 16g. Apart from the
// loop of runs within one window, whose registers it would take.
TILBEX_VBMI_TARGET __attribute__((noinline)) void stepMixedRun(const uint8_t* tables, const AttractorWindows& windows,
                                                               const uint16_t* first, const uint8_t* d, __m512i place,
                                                               const Constants& c, uint8_t* px) {
    constexpr int kGroup = int(AttractorWindows::kGroup), kRun = int(AttractorWindows::kRun);
    for (int g = 0; g < kRun / kGroup; ++g) {
        if (first[g] == AttractorWindows::kWide) {
            attractorPixels(tables, d + kRun - kGroup * (g + 1), d + kRun - kGroup * g, px + 64 * (g + 1));
            continue;
        }
        Window blueRed, green;
        loadWindow<true>(windows.blueRed + 4 * size_t(first[g] & 0xFF), blueRed);
        loadWindow<true>(windows.green + 4 * size_t(first[g] & 0xFF), green);
        stepGroup<true>(blueRed, green, place, g, c, px + 64 * g);
    }
}

}  // namespace

TILBEX_VBMI_TARGET void attractorWindowsVbmi(const uint8_t* tables, const AttractorWindows& windows,
                                             const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                                             int32_t first, int32_t last) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    TILBEX_KERNEL_EXPECT(uint32_t(width) == windows.width);
    TILBEX_KERNEL_EXPECT_BAND(first, last, int32_t(windows.height));
    constexpr int32_t kRun = int32_t(AttractorWindows::kRun), kGroup = int32_t(AttractorWindows::kGroup);
    constexpr int kGroups = kRun / kGroup;
    Spreads spreads;
    makeSpreads(spreads);
    TILBEX_KERNEL_EXPECT_ALIGNED(&spreads, 64);
    Constants c;
    for (int g = 0; g < 4; ++g) c.spread[g] = _mm512_load_si512(spreads.group[g]);
    c.bytes = _mm512_set1_epi32(0x03020100);
    c.blueRed = _mm512_set1_epi32(0x00FF00FF);
    c.greenByte = _mm512_set1_epi32(0x0000FF00);
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* d = map + size_t(y) * size_t(width);
        const uint8_t* end = d + width;
        uint8_t* px = bits + size_t(y) * size_t(pitch) + size_t(width) * 4;
        const size_t row = size_t(y) * windows.runs;
        const uint8_t* places = windows.places.get() + row * kRun;
        const uint16_t* firsts = windows.firsts.get() + row * kGroups;
        const uint8_t* mixed = windows.mixed.get() + row;
        const uint64_t* marks = windows.marks.get() + row;
        for (uint32_t r = 0; r < windows.runs; ++r, d += kRun, places += kRun) {
            px -= 4 * kRun;
            const uint16_t* first = firsts + size_t(r) * kGroups;
            const uint64_t fix = marks[r];
            alignas(64) uint8_t before[4 * kRun];
            TILBEX_KERNEL_EXPECT_ALIGNED(before, 64);
            if (fix) std::memcpy(before, px, sizeof before);
            const __m512i place = _mm512_loadu_si512(places);
            if (!mixed[r]) {
                // The run within one window, loaded once; the four groups
                // written out, so that the processor overlaps them.
                Window blueRed, green;
                loadWindow<false>(windows.blueRed + 4 * size_t(first[0]), blueRed);
                loadWindow<false>(windows.green + 4 * size_t(first[0]), green);
#pragma GCC unroll 4
                for (int g = 0; g < kGroups; ++g) stepGroup<false>(blueRed, green, place, g, c, px + 64 * g);
            } else {
                stepMixedRun(tables, windows, first, d, place, c, px);
            }
            // The pixels of rows without a multiplier, from the tables: map
            // value j of the run is pixel kRun - 1 - j.
            for (uint64_t rest = fix; rest; rest &= rest - 1) {
                const int j = __builtin_ctzll(rest);
                const int i = kRun - 1 - j;
                const uint32_t w = attractorPixel(tables, d[j], before + 4 * i);
                std::memcpy(px + 4 * i, &w, 4);
            }
        }
        attractorPixels(tables, d, end, px);
    }
}

#endif
