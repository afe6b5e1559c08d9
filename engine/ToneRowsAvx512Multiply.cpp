// The tone frame multiplied with AVX-512 (64-bit builds whose processor has
// VBMI, whose variant this is part of), for rows whose bytes are a gain's:
// the AVX2 loop's arithmetic (engine/ToneRowsAvx2Multiply.cpp) on registers
// twice as wide, 16 pixels at a time, then 8, then one at a time. Measured
// in alternated runs on one core of an AVX-512 processor at 1920 x 1080
// (tilbex_kernel_times, medians of 5, load about 8): the fade-out and the
// flash 1.05x a memcpy of the canvas (0.062 ns a pixel), where the AVX2
// loop took 1.52-1.55x (0.092). The bytes are widened within each 128-bit
// lane (unpacked with zeros) and narrowed within it again, so they come back
// in order without a permute and from one load instead of two: in turns with
// a memcpy of the same canvas (bench/kernels/FramePair.h, 1920 x 1080, one
// core, load 5-6) 1.026-1.031x against 1.035-1.044x for the widening across
// lanes, the same bytes.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_VBMI
#include <immintrin.h>

#include "engine/KernelChecks.h"
#include "engine/ToneMultiplyAvx2.h"
#include "engine/TonePixels.h"

#define TILBEX_AVX512BW_TARGET __attribute__((target("avx2,avx512f,avx512bw")))

// Each byte v widened to 16 bits, (v M) >> 16 = v a + ((v (M mod 2^16)) >> 16)
// with a = M >> 16, narrowed with saturation. Within each 128-bit lane (4
// pixels) the low unpack widens pixels 0-1 and the high one pixels 2-3, both
// in the channel order of channelLanes, and the narrowing puts them back.
TILBEX_AVX512BW_TARGET bool toneRowsAvx512Multiply(const uint8_t* from, uint8_t* to, int32_t width, int32_t height,
                                                   int32_t pitch, const uint8_t* red, const uint8_t* green,
                                                   const uint8_t* blue, const ToneGains& g) {
    if (!allBelow(g, kBelow128)) return false;
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    const __m256i high8 = channelLanes(g.blue >> 16, g.green >> 16, g.red >> 16);
    const __m256i low8 = channelLanes(g.blue & 0xFFFF, g.green & 0xFFFF, g.red & 0xFFFF);
    // (Zero-masking broadcasts: GCC 12 warns of the plain forms' unset source.)
    const __m512i high = _mm512_maskz_broadcast_i64x4(0xFF, high8), low = _mm512_maskz_broadcast_i64x4(0xFF, low8);
    const __m512i zero = _mm512_setzero_si512();
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) {
        const uint8_t* s = from;
        uint8_t* d = to;
        int32_t x = 0;
        for (; x + 16 <= width; x += 16, s += 64, d += 64) {
            const __m512i v = _mm512_loadu_si512(s);
            const __m512i p0 = _mm512_unpacklo_epi8(v, zero), p1 = _mm512_unpackhi_epi8(v, zero);
            const __m512i v0 = _mm512_add_epi16(_mm512_mullo_epi16(p0, high), _mm512_mulhi_epu16(p0, low));
            const __m512i v1 = _mm512_add_epi16(_mm512_mullo_epi16(p1, high), _mm512_mulhi_epu16(p1, low));
            _mm512_storeu_si512(d, _mm512_packus_epi16(v0, v1));
        }
        if (x + 8 <= width) {
            multiplyEight(s, d, high8, low8);
            x += 8;
            s += 32;
            d += 32;
        }
        tonePixels(s, d, width - x, red, green, blue);
    }
    return true;
}

#endif
