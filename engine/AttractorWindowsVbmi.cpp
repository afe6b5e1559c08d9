// The attractor's step with AVX-512 VBMI from the map's windows
// (engine/AttractorWindows.h): no table entry is loaded and no multiplier is
// looked up among all 256 values. Each run of 64 pixels loads its window of
// each channel's 16-bit multipliers (two registers of 64 values), spreads the
// pixels' byte places into the four bytes of their lanes with one permute per
// 16 pixels, and one two-register permute per channel then gives the
// multipliers beside the channel values: 16 permutes a run where the loop
// that looks them up among all 256 values takes 25 (engine/AttractorRowsVbmi.cpp).
// Wide runs are looked up pixel by pixel, and the pixels whose rows have no
// multiplier after their run.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_VBMI
#include <cstring>

#include "engine/AttractorPixels.h"
#include "engine/AttractorWindows.h"
#include "engine/CycleStepsVbmi.h"
#include "engine/KernelChecks.h"

namespace {

// The spread of 16 pixels' places: byte 4i + b of group g is place 16g + i,
// and the low bit of bytes 1 and 3 picks the multiplier's high byte.
struct Spreads {
    alignas(64) uint8_t group[4][64];
};

void makeSpreads(Spreads& s) {
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 64; ++i) s.group[g][i] = uint8_t(16 * g + i / 4);
}

}  // namespace

TILBEX_VBMI_TARGET void attractorWindowsVbmi(const uint8_t* tables, const AttractorWindows& windows,
                                             const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                                             int32_t first, int32_t last) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    TILBEX_KERNEL_EXPECT(uint32_t(width) == windows.width);
    TILBEX_KERNEL_EXPECT_BAND(first, last, int32_t(windows.height));
    constexpr int32_t kRun = int32_t(AttractorWindows::kRun);
    Spreads spreads;
    makeSpreads(spreads);
    TILBEX_KERNEL_EXPECT_ALIGNED(&spreads, 64);
    const __m512i spread[4] = {_mm512_load_si512(spreads.group[0]), _mm512_load_si512(spreads.group[1]),
                               _mm512_load_si512(spreads.group[2]), _mm512_load_si512(spreads.group[3])};
    const __m512i highBytes = _mm512_set1_epi32(0x01000100);
    const __m512i blueRed = _mm512_set1_epi32(0x00FF00FF), greenByte = _mm512_set1_epi32(0x0000FF00);
    const __mmask64 redWords = 0xCCCCCCCCCCCCCCCCull;
    const uint8_t* blue = windows.multipliers[0];
    const uint8_t* green = windows.multipliers[1];
    const uint8_t* red = windows.multipliers[2];
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* d = map + size_t(y) * size_t(width);
        const uint8_t* end = d + width;
        uint8_t* px = bits + size_t(y) * size_t(pitch) + size_t(width) * 4;
        const size_t row = size_t(y) * windows.runs;
        const uint8_t* places = windows.places.get() + row * kRun;
        const uint16_t* firsts = windows.firsts.get() + row;
        const uint64_t* marks = windows.marks.get() + row;
        for (uint32_t r = 0; r < windows.runs; ++r, d += kRun, places += kRun) {
            px -= 4 * kRun;
            const uint32_t low = firsts[r];
            if (low == AttractorWindows::kWide) {
                attractorPixels(tables, d, d + kRun, px + 4 * kRun);
                continue;
            }
            const size_t at = 2 * size_t(low);
            const __m512i b0 = _mm512_loadu_si512(blue + at), b1 = _mm512_loadu_si512(blue + at + 64);
            const __m512i g0 = _mm512_loadu_si512(green + at), g1 = _mm512_loadu_si512(green + at + 64);
            const __m512i r0 = _mm512_loadu_si512(red + at), r1 = _mm512_loadu_si512(red + at + 64);
            const __m512i place = _mm512_loadu_si512(places);
            const uint64_t fix = marks[r];
            alignas(64) uint8_t before[4 * kRun];
            TILBEX_KERNEL_EXPECT_ALIGNED(before, 64);
            if (fix) std::memcpy(before, px, sizeof before);
            // All four groups written out, so that the processor overlaps them.
#pragma GCC unroll 4
            for (int g = 0; g < 4; ++g) {
                uint8_t* at16 = px + 64 * g;
                // (The zero-masking forms of the permute and the shift below are
                // the plain instructions; GCC 12 warns of the plain forms' unset source.)
                const __m512i index =
                    _mm512_or_si512(_mm512_maskz_permutexvar_epi8(~0ull, spread[g], place), highBytes);
                const __m512i mBlueRed = _mm512_mask_blend_epi8(redWords, _mm512_permutex2var_epi8(b0, index, b1),
                                                                _mm512_permutex2var_epi8(r0, index, r1));
                const __m512i mGreen = _mm512_permutex2var_epi8(g0, index, g1);
                const __m512i p = _mm512_loadu_si512(at16);
                // q = (v * m) >> 16 of each channel value, at most 254: blue and red
                // in the 16-bit lanes of their bytes, green moved down into blue's.
                const __m512i qBlueRed = _mm512_mulhi_epu16(_mm512_and_si512(p, blueRed), mBlueRed);
                const __m512i qGreen = _mm512_mulhi_epu16(_mm512_srli_epi16(p, 8), mGreen);
                const __m512i q = _mm512_ternarylogic_epi32(qBlueRed, _mm512_maskz_slli_epi32(0xFFFF, qGreen, 8), greenByte, 0xF8);
                _mm512_storeu_si512(at16, cycleSteps(p, q));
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
