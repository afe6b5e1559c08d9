// The tone frame multiplied with AVX2 (64-bit and 32-bit x86 builds), for
// rows whose bytes are a gain's (nearly every row of the collection's fades
// and flashes): 8 pixels at a time, each byte widened to 16 bits and
// multiplied by its channel's multiplier, at about the speed of a copy.
// Measured at 1280 x 720 on one core: 0.31-0.33 ns a pixel, about a memcpy
// of the canvas, where the lookups took 0.41-0.43 with VBMI and 0.92 with
// AVX2 alone; the 1920 x 1080 fade-out and flash 1.02-1.03x a memcpy. With
// the bytes widened and narrowed within each 128-bit half (one load, no
// permute: engine/ToneMultiplyAvx2.h), in turns with a memcpy of the same
// canvas at 1920 x 1080 on one core of an AVX-512 processor (load 4-5):
// 1.21x against 1.48-1.51x widened across the halves, the same bytes.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_AVX2
#include "engine/KernelChecks.h"
#include "engine/ToneMultiplyAvx2.h"
#include "engine/TonePixels.h"

// With the rows' multipliers, 8 pixels at a time (engine/ToneMultiplyAvx2.h).
__attribute__((target("avx2"))) bool toneRowsAvx2Multiply(const uint8_t* from, uint8_t* to, int32_t width,
                                                          int32_t height, int32_t pitch, const uint8_t* red,
                                                          const uint8_t* green, const uint8_t* blue,
                                                          const ToneGains& g) {
    if (!allBelow(g, kBelow128)) return false;
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    const __m256i high = channelLanes(g.blue >> 16, g.green >> 16, g.red >> 16);
    const __m256i low = channelLanes(g.blue & 0xFFFF, g.green & 0xFFFF, g.red & 0xFFFF);
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) {
        const uint8_t* s = from;
        uint8_t* d = to;
        int32_t x = 0;
        for (; x + 8 <= width; x += 8, s += 32, d += 32) multiplyEight(s, d, high, low);
        tonePixels(s, d, width - x, red, green, blue);
    }
    return true;
}

#endif
