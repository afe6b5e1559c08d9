// The attractor's step with AVX-512 VBMI (64-bit builds only: the
// multipliers and marks keep 28 registers, a 32-bit build has 8), when the
// tables have their multipliers: no table entry is loaded. 64 pixels at a
// time, the multipliers of their divergence values are looked up with byte
// permutes, and each channel value's next value is computed from its
// product with the multiplier; the few pixels whose rows have none are
// looked up one by one after them. Measured on one core at 1920 x 1080: 1.8-1.9x a
// memcpy of the canvas where the gathers took 3.1x, then 1.6-1.7x (was
// 1.8x, in alternating runs) once the two halves of the 64 pixels were
// written out in one stretch; 0.511-0.519 ns a pixel, 1.61-1.65x, in the
// benchmark's later runs. Maps whose groups of 16 pixels fit windows of
// values take engine/AttractorWindowsVbmi.cpp instead; this loop paints the
// rest.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_VBMI
#include "engine/AttractorPixels.h"
#include "engine/CycleMultipliers.h"
#include "engine/CycleStepsVbmi.h"
#include "engine/KernelChecks.h"
#include "engine/RowRegisters.h"

namespace {

// One byte of one channel's multipliers, 256 divergence values in four registers.
using MultiplierBytes = RowRegisters;

// The bytes of 64 divergence values: the low and the high half of the 256,
// chosen by each value's top bit.
TILBEX_VBMI_TARGET inline __m512i lookUp(const MultiplierBytes& b, __m512i d, __mmask64 high) {
    return _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(b.quarter[0], d, b.quarter[1]),
                                  _mm512_permutex2var_epi8(b.quarter[2], d, b.quarter[3]));
}

// The byte places of the permutes, made once per call.
struct Places {
    alignas(64) uint8_t reverse[64];    // map values k .. k + 63 to pixels w - 64 - k .. w - 1 - k
    alignas(64) uint8_t words[2][64];   // low and high bytes to words, pixels 32h .. 32h + 31
    alignas(64) uint8_t pairs[2][64];   // blue and red words to pixels: [blue, red] of pixels 16h .. 16h + 15
    alignas(64) uint8_t greens[2][64];  // green words of pixels i and 16 + i side by side, of the 32 pixels h
    alignas(64) uint8_t pixelGreens[64];  // green bytes of two registers of pixels, the same way
};

void makePlaces(Places& p) {
    for (int i = 0; i < 64; ++i) p.reverse[i] = uint8_t(63 - i);
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 32; ++i) {
            p.words[h][2 * i] = uint8_t(32 * h + i);
            p.words[h][2 * i + 1] = uint8_t(64 + 32 * h + i);
        }
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 16; ++i) {
            const int word = 16 * h + i;
            p.pairs[h][4 * i] = uint8_t(2 * word);
            p.pairs[h][4 * i + 1] = uint8_t(2 * word + 1);
            p.pairs[h][4 * i + 2] = uint8_t(64 + 2 * word);
            p.pairs[h][4 * i + 3] = uint8_t(64 + 2 * word + 1);
            p.greens[h][4 * i] = uint8_t(32 * h + i);
            p.greens[h][4 * i + 1] = uint8_t(64 + 32 * h + i);
            p.greens[h][4 * i + 2] = uint8_t(32 * h + 16 + i);
            p.greens[h][4 * i + 3] = uint8_t(64 + 32 * h + 16 + i);
        }
    for (int i = 0; i < 16; ++i) {
        p.pixelGreens[4 * i] = uint8_t(4 * i + 1);
        p.pixelGreens[4 * i + 1] = 0;
        p.pixelGreens[4 * i + 2] = uint8_t(64 + 4 * i + 1);
        p.pixelGreens[4 * i + 3] = 0;
    }
}

TILBEX_VBMI_TARGET inline __m512i placesOf(const uint8_t* bytes) { return _mm512_load_si512(bytes); }

}  // namespace

TILBEX_VBMI_TARGET void attractorRowsVbmi(const uint8_t* tables, const CycleMultipliers& m, const uint8_t* map,
                                             uint8_t* bits, int32_t width, int32_t pitch, int32_t first,
                                             int32_t last) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    TILBEX_KERNEL_EXPECT(0 <= first && first <= last);
    MultiplierBytes low[3], high[3], lookedUp;
    for (int c = 0; c < 3; ++c) {
        loadRowRegisters(m.low[c], low[c]);
        loadRowRegisters(m.high[c], high[c]);
    }
    loadRowRegisters(m.lookedUp, lookedUp);
    const bool anyLookedUp = m.rowsLookedUp != 0;
    Places places;
    makePlaces(places);
    TILBEX_KERNEL_EXPECT_ALIGNED(&places, 64);
    const __m512i reverse = placesOf(places.reverse);
    const __m512i words[2] = {placesOf(places.words[0]), placesOf(places.words[1])};
    const __m512i pairs[2] = {placesOf(places.pairs[0]), placesOf(places.pairs[1])};
    const __m512i greens[2] = {placesOf(places.greens[0]), placesOf(places.greens[1])};
    const __m512i pixelGreens = placesOf(places.pixelGreens);
    const __m512i blueRed = keptConstant(_mm512_set1_epi32(0x00FF00FF));
    const __m512i greenByte = keptConstant(_mm512_set1_epi32(0x0000FF00));
    const StepConstants step = StepConstants::make();
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* d = map + size_t(y) * size_t(width);
        const uint8_t* end = d + width;
        uint8_t* px = bits + size_t(y) * size_t(pitch) + size_t(width) * 4;
        for (; end - d >= 64; d += 64) {
            px -= 256;
            // (The zero-masking forms of the permute and the shift below are the
            // plain instructions; GCC 12 warns of the plain forms' unset source.)
            const __m512i value = _mm512_maskz_permutexvar_epi8(~0ull, reverse, _mm512_loadu_si512(d));
            const __mmask64 top = _mm512_movepi8_mask(value);
            const __m512i blueLow = lookUp(low[0], value, top), blueHigh = lookUp(high[0], value, top);
            const __m512i greenLow = lookUp(low[1], value, top), greenHigh = lookUp(high[1], value, top);
            const __m512i redLow = lookUp(low[2], value, top), redHigh = lookUp(high[2], value, top);
            const uint64_t fix = anyLookedUp ? _mm512_movepi8_mask(lookUp(lookedUp, value, top)) : 0;
            // Both halves written out, so that the processor overlaps them.
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                // 32 pixels in two registers: blue and red of each in the 16-bit
                // lanes of one register each, green of both in a third.
                uint8_t* at = px + 128 * h;
                const __m512i blue = _mm512_permutex2var_epi8(blueLow, words[h], blueHigh);
                const __m512i red = _mm512_permutex2var_epi8(redLow, words[h], redHigh);
                const __m512i green = _mm512_permutex2var_epi8(greenLow, greens[h], greenHigh);
                const __m512i p0 = _mm512_loadu_si512(at), p1 = _mm512_loadu_si512(at + 64);
                // q = (v * m) >> 16 of each channel value, at most 254, and back
                // beside the values.
                const __m512i qbr0 =
                    _mm512_mulhi_epu16(_mm512_and_si512(p0, blueRed), _mm512_permutex2var_epi8(blue, pairs[0], red));
                const __m512i qbr1 =
                    _mm512_mulhi_epu16(_mm512_and_si512(p1, blueRed), _mm512_permutex2var_epi8(blue, pairs[1], red));
                const __m512i qg = _mm512_mulhi_epu16(
                    _mm512_maskz_permutex2var_epi8(0x5555555555555555ull, p0, pixelGreens, p1), green);
                const __m512i q0 = _mm512_ternarylogic_epi32(qbr0, _mm512_slli_epi16(qg, 8), greenByte, 0xF8);
                const __m512i q1 =
                    _mm512_ternarylogic_epi32(qbr1, _mm512_maskz_srli_epi32(0xFFFF, qg, 8), greenByte, 0xF8);
                const uint32_t fixHere = uint32_t(fix >> (32 * h));
                alignas(64) uint8_t before[128];
                TILBEX_KERNEL_EXPECT_ALIGNED(before, 64);
                if (fixHere) {
                    _mm512_store_si512(before, p0);
                    _mm512_store_si512(before + 64, p1);
                }
                _mm512_storeu_si512(at, cycleSteps(p0, q0, step));
                _mm512_storeu_si512(at + 64, cycleSteps(p1, q1, step));
                // The pixels of rows without a multiplier, from the tables; pixel
                // i of the 32 has map value d[63 - 32h - i].
                for (uint32_t rest = fixHere; rest; rest &= rest - 1) {
                    const int i = __builtin_ctz(rest);
                    const uint32_t w = attractorPixel(tables, d[63 - 32 * h - i], before + 4 * i);
                    std::memcpy(at + 4 * i, &w, 4);
                }
            }
        }
        attractorPixels(tables, d, end, px);
    }
}

#endif
