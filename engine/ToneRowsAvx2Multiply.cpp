// The tone frame multiplied with AVX2 (64-bit and 32-bit x86 builds), for
// rows whose bytes are a gain's (nearly every row of the collection's fades
// and flashes): 8 pixels at a time, each byte widened to 16 bits and
// multiplied by its channel's multiplier, at about the speed of a copy.
// Measured at 1280 x 720 on one core: 0.31-0.33 ns a pixel, about a memcpy
// of the canvas, where the lookups took 0.41-0.43 with VBMI and 0.92 with
// AVX2 alone; the 1920 x 1080 fade-out and flash 1.02-1.03x a memcpy.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_AVX2
#include <immintrin.h>

#include "engine/KernelChecks.h"
#include "engine/TonePixels.h"

namespace {

// Blue, green, red and 0 in the 16-bit lanes of four pixels.
__attribute__((target("avx2"))) inline __m256i channelLanes(uint32_t blue, uint32_t green, uint32_t red) {
    const short b = short(blue), g = short(green), r = short(red);
    return _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
}

}  // namespace

// With the rows' multipliers, 8 pixels at a time: each byte v widened to 16
// bits, (v M) >> 16 = v a + ((v (M mod 2^16)) >> 16) with a = M >> 16, the
// second part the high half of a 16-bit product. Byte 3 multiplies by 0.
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
        for (; x + 8 <= width; x += 8, s += 32, d += 32) {
            const __m256i p0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
            const __m256i p1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)));
            const __m256i v0 = _mm256_add_epi16(_mm256_mullo_epi16(p0, high), _mm256_mulhi_epu16(p0, low));
            const __m256i v1 = _mm256_add_epi16(_mm256_mullo_epi16(p1, high), _mm256_mulhi_epu16(p1, low));
            // The narrowing works within halves: pixels 0-1, 4-5, 2-3, 6-7 back in order.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                                _mm256_permute4x64_epi64(_mm256_packus_epi16(v0, v1), 0xD8));
        }
        tonePixels(s, d, width - x, red, green, blue);
    }
    return true;
}

#endif
