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
// a run took 1.6x, the loads alone 1.8x against 1.1x). Wide groups gather
// their multipliers by value; the listed pixels, whose rows have no
// multiplier, are looked up from the tables around their stretch of runs.
// Measured on one core at 1920 x 1080, the benchmark's map (98 % of its runs
// within one window), tilbex_kernel_times alternated, medians of 7, load
// 3.6-3.8: 1.53x a memcpy of the canvas (1.47-1.57), where the loop before
// took 1.79x (1.66-1.86) in the same run; step by step (load 3.1-4.1): the
// constants kept in registers 1.85x to 1.72x, the listed pixels 1.67x, the
// runs beyond one window after the others 1.64x, their wide groups gathered
// and their groups within one window loading one 1.60x, runs within 64
// values by one window of 16-bit multipliers 1.53-1.56x. The loads and
// stores alone take 1.09-1.10x. Left above them, measured by taking parts
// out (wrong frames, for the timing only, before the 16-bit windows): the
// runs beyond one window (2 % of them) 6 %, the listed pixels 6 %; the
// step's nine instructions of byte arithmetic 8 %, a one-register permute
// in place of each two-register one 5 %; the spread of the places nothing.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_VBMI
#include <algorithm>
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
    __m512i wordBytes;  // 0, 1, 0, 1 in each pixel's lane: the bytes of a 16-bit multiplier beside the place
    StepConstants step;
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

// The step of 16 pixels from px on by their multipliers: blue's and red's
// beside those bytes, green's in the low 16 bits of each pixel.
TILBEX_VBMI_TARGET inline void stepPixels(__m512i mBlueRed, __m512i mGreen, const Constants& c, uint8_t* px) {
    const __m512i p = _mm512_loadu_si512(px);
    // q = (v * m) >> 16 of each channel value, at most 254: blue and red in
    // the 16-bit lanes of their bytes; green in the high byte of blue's,
    // where (256 v * m) >> 16 has q in its high byte.
    const __m512i qBlueRed = _mm512_mulhi_epu16(_mm512_and_si512(p, c.blueRed), mBlueRed);
    const __m512i qGreen = _mm512_mulhi_epu16(_mm512_and_si512(p, c.greenByte), mGreen);
    const __m512i q = _mm512_ternarylogic_epi32(qBlueRed, qGreen, c.greenByte, 0xF8);
    _mm512_storeu_si512(px, cycleSteps(p, q, c.step));
}

// The 16 pixels of group g of a run from px on, their places in `place`.
template <bool kTwo>
TILBEX_VBMI_TARGET inline void stepGroup(const Window& blueRed, const Window& green, __m512i place, int g,
                                         const Constants& c, uint8_t* px) {
    // (The zero-masking permute is the plain instruction; GCC 12 warns of the
    // plain form's unset source.)
    const __m512i index = _mm512_or_si512(_mm512_maskz_permutexvar_epi8(~0ull, c.spread[g], place), c.bytes);
    stepPixels(lookUp<kTwo>(blueRed, index), lookUp<kTwo>(green, index), c, px);
}

// A run within one window of 16-bit multipliers, a channel's 64 values in
// two registers: the places, twice each value's, spread into both bytes of
// each 16-bit lane look up blue's and red's multipliers, taken word by word,
// and green's.
TILBEX_VBMI_TARGET inline void stepWideWindowRun(const AttractorWindows& windows, uint16_t first,
                                                 const uint8_t* places, const Constants& c, uint8_t* px) {
    constexpr int kGroups = int(AttractorWindows::kRun / AttractorWindows::kGroup);
    const size_t at = 2 * size_t(first);
    const __m512i blue0 = _mm512_loadu_si512(windows.wideBlue + at), blue1 = _mm512_loadu_si512(windows.wideBlue + at + 64);
    const __m512i red0 = _mm512_loadu_si512(windows.wideRed + at), red1 = _mm512_loadu_si512(windows.wideRed + at + 64);
    const __m512i green0 = _mm512_loadu_si512(windows.wideGreen + at),
                  green1 = _mm512_loadu_si512(windows.wideGreen + at + 64);
    const __m512i place = _mm512_loadu_si512(places);
#pragma GCC unroll 4
    for (int g = 0; g < kGroups; ++g) {
        const __m512i index = _mm512_or_si512(_mm512_maskz_permutexvar_epi8(~0ull, c.spread[g], place), c.wordBytes);
        const __m512i blue = _mm512_permutex2var_epi8(blue0, index, blue1);
        const __m512i red = _mm512_permutex2var_epi8(red0, index, red1);
        stepPixels(_mm512_mask_blend_epi16(0xAAAAAAAAu, blue, red), _mm512_permutex2var_epi8(green0, index, green1), c,
                   px + 64 * g);
    }
}

// A run whose groups each have their own windows, or are wide: pixels
// 16g .. 16g + 15 have map values 48 - 16g .. 63 - 16g. Apart from the
// loop of runs within one window, whose registers it would take (inlined, it
// measured the same). A wide group gathers its pixels' multipliers by value
// (its places), and a group within one window loads only that one: 1.60x a
// memcpy where looking wide groups up pixel by pixel and two windows for
// every group took 1.64x.
TILBEX_VBMI_TARGET __attribute__((noinline)) void stepMixedRun(const AttractorWindows& windows, const uint16_t* first,
                                                               const uint8_t* places, const Constants& c,
                                                               uint8_t* px) {
    constexpr int kGroup = int(AttractorWindows::kGroup), kRun = int(AttractorWindows::kRun);
    const __m512i place = _mm512_loadu_si512(places);
    for (int g = 0; g < kRun / kGroup; ++g) {
        uint8_t* at = px + 64 * g;
        if (first[g] == AttractorWindows::kWide) {
            // (The masked forms are the plain instructions; GCC 12 warns of
            // the plain forms' unset sources.)
            const __m512i values = _mm512_maskz_cvtepu8_epi32(
                0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(places + kGroup * g)));
            const __m512i none = _mm512_setzero_si512();
            stepPixels(_mm512_mask_i32gather_epi32(none, 0xFFFF, values, windows.blueRed, 4),
                       _mm512_mask_i32gather_epi32(none, 0xFFFF, values, windows.green, 4), c, at);
            continue;
        }
        Window blueRed, green;
        const uint8_t* br = windows.blueRed + 4 * size_t(first[g] & 0xFF);
        const uint8_t* gr = windows.green + 4 * size_t(first[g] & 0xFF);
        if (first[g] & AttractorWindows::kTwoWindows) {
            loadWindow<true>(br, blueRed);
            loadWindow<true>(gr, green);
            stepGroup<true>(blueRed, green, place, g, c, at);
        } else {
            loadWindow<false>(br, blueRed);
            loadWindow<false>(gr, green);
            stepGroup<false>(blueRed, green, place, g, c, at);
        }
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
    static_assert(AttractorWindows::kStretchRuns <= 32, "the runs of a stretch are marked in 32 bits");
    Spreads spreads;
    makeSpreads(spreads);
    TILBEX_KERNEL_EXPECT_ALIGNED(&spreads, 64);
    Constants c;
    for (int g = 0; g < 4; ++g) c.spread[g] = _mm512_load_si512(spreads.group[g]);
    c.bytes = keptConstant(_mm512_set1_epi32(0x03020100));
    c.blueRed = keptConstant(_mm512_set1_epi32(0x00FF00FF));
    c.greenByte = keptConstant(_mm512_set1_epi32(0x0000FF00));
    c.wordBytes = keptConstant(_mm512_set1_epi32(0x01000100));
    c.step = StepConstants::make();
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* row = map + size_t(y) * size_t(width);
        uint8_t* rowEnd = bits + size_t(y) * size_t(pitch) + size_t(width) * 4;
        const size_t runOfRow = size_t(y) * windows.runs;
        const uint16_t* listed = windows.listed.get() + windows.listStarts[y];
        const uint16_t* listEnd = windows.listed.get() + windows.listStarts[y + 1];
        for (uint32_t r0 = 0; r0 < windows.runs; r0 += AttractorWindows::kStretchRuns) {
            const uint32_t r1 = std::min(windows.runs, r0 + AttractorWindows::kStretchRuns);
            // The listed pixels of the stretch from the tables, from the
            // values before the runs overwrite them; map column k is the
            // pixel 4 (k + 1) bytes before the row's end.
            uint32_t looked[AttractorWindows::kStretchRuns * kRun];
            const uint16_t* stretchEnd = listed;
            for (uint32_t n = 0; stretchEnd != listEnd && *stretchEnd < r1 * kRun; ++stretchEnd, ++n)
                looked[n] = attractorPixel(tables, row[*stretchEnd], rowEnd - 4 * (size_t(*stretchEnd) + 1));
            uint8_t* px = rowEnd - size_t(r0) * kRun * 4;
            const uint8_t* places = windows.places.get() + (runOfRow + r0) * kRun;
            // The runs beyond one window after the others, so that no call
            // comes between the runs within one window (a call saves and
            // loads the vector registers: 1.67x a memcpy with the runs in
            // order, 1.64x so).
            uint32_t mixedRuns = 0;
            for (uint32_t r = r0; r < r1; ++r, places += kRun) {
                px -= 4 * kRun;
                const uint16_t* first = windows.firsts.get() + (runOfRow + r) * kGroups;
                const __m512i place = _mm512_loadu_si512(places);
                if (windows.mixed[runOfRow + r] != AttractorWindows::kOneWindow) {
                    mixedRuns |= 1u << (r - r0);
                    continue;
                }
                // The run within one window, loaded once; the four groups
                // written out, so that the processor overlaps them.
                Window blueRed, green;
                loadWindow<false>(windows.blueRed + 4 * size_t(first[0]), blueRed);
                loadWindow<false>(windows.green + 4 * size_t(first[0]), green);
#pragma GCC unroll 4
                for (int g = 0; g < kGroups; ++g) stepGroup<false>(blueRed, green, place, g, c, px + 64 * g);
            }
            for (; mixedRuns; mixedRuns &= mixedRuns - 1) {
                const uint32_t r = r0 + uint32_t(__builtin_ctz(mixedRuns));
                if (windows.mixed[runOfRow + r] == AttractorWindows::kOneWideWindow) {
                    stepWideWindowRun(windows, windows.firsts[(runOfRow + r) * kGroups],
                                      windows.places.get() + (runOfRow + r) * kRun, c, rowEnd - size_t(r + 1) * kRun * 4);
                    continue;
                }
                stepMixedRun(windows, windows.firsts.get() + (runOfRow + r) * kGroups,
                             windows.places.get() + (runOfRow + r) * kRun, c, rowEnd - size_t(r + 1) * kRun * 4);
            }
            for (uint32_t n = 0; listed != stretchEnd; ++listed, ++n)
                std::memcpy(rowEnd - 4 * (size_t(*listed) + 1), &looked[n], 4);
        }
        attractorPixels(tables, row + size_t(windows.runs) * kRun, row + width,
                        rowEnd - size_t(windows.runs) * kRun * 4);
    }
}

#endif
