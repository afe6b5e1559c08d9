// The attractor's step with AVX2 (64-bit and 32-bit x86 builds): eight
// pixels at a time, their three channels gathered from the tables with one
// gather instruction each, and kBeside more pixels beside them one at a time.
// Each gather reads the 32-bit word that holds the wanted byte at the
// channel's own place (blue at bits 0-7, green at 8-15, red at 16-23), so a
// mask puts the three together; all such words lie inside the tables.
// One pixel at a time the step is seven byte loads (the map, three channels,
// three table entries), which the processor's load ports take without
// arithmetic: the pixels beside the gathers fill the ports the gathers leave
// free. The 32-bit Windows module and processors without VBMI (or tables
// without multipliers) run this loop; with it and the worker pool the
// Windows module's 1920 x 1080 show under Wine went from 121-158 to 166-188
// frames a second (GDI, unthrottled), and the native 1920 x 1080 frame took
// 3.1x a memcpy of the canvas on one core before VBMI computed the rows.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_AVX2
#include <immintrin.h>

#include "engine/AttractorPixels.h"
#include "engine/KernelChecks.h"

namespace {

// The pixels stepped one at a time beside each gather of eight, two since
// the gathers came in. Measured later, alternated, on one core of an AVX-512
// processor (which paints with VBMI, so only an approximation for the
// processors that run this loop) at 1920 x 1080, medians of 7: 0 beside
// 0.82 ns a pixel, 1 0.76, 2 0.82, 3 0.87, 4 0.81, a memcpy of the canvas
// 0.074. Two stays until a processor without VBMI says otherwise.
constexpr int32_t kBeside = 2;

}  // namespace

__attribute__((target("avx2"))) void attractorRowsAvx2(const uint8_t* tables, const uint8_t* map, uint8_t* bits,
                                                       int32_t width, int32_t pitch, int32_t first, int32_t last) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    TILBEX_KERNEL_EXPECT(0 <= first && first <= last);
    const int* base = reinterpret_cast<const int*>(tables);
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i greenAt = _mm256_set1_epi32(256 - 1), redAt = _mm256_set1_epi32(512 - 2);
    const __m256i blueMask = byte, greenMask = _mm256_set1_epi32(0xFF00), redMask = _mm256_set1_epi32(0xFF0000);
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* d = map + size_t(y) * size_t(width);
        const uint8_t* end = d + width;
        uint8_t* px = bits + size_t(y) * size_t(pitch) + size_t(width) * 4;
        // Eight pixels by gathers and two more one by one, whose loads fill
        // the ports that the gathers leave free.
        for (; end - d >= 8 + kBeside; d += 8 + kBeside) {
            px -= 32;
            // Map values k .. k + 7 belong to pixels w - 1 - k down to w - 8 - k.
            const __m256i value = _mm256_permutevar8x32_epi32(
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d))), reverse);
            const __m256i row = _mm256_add_epi32(_mm256_slli_epi32(value, 9), _mm256_slli_epi32(value, 8));
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px));
            const __m256i b = _mm256_add_epi32(row, _mm256_and_si256(w, byte));
            const __m256i g = _mm256_add_epi32(_mm256_add_epi32(row, greenAt), _mm256_and_si256(_mm256_srli_epi32(w, 8), byte));
            const __m256i r = _mm256_add_epi32(_mm256_add_epi32(row, redAt), _mm256_and_si256(_mm256_srli_epi32(w, 16), byte));
            const __m256i blue = _mm256_i32gather_epi32(base, b, 1);
            const __m256i green = _mm256_i32gather_epi32(base, g, 1);
            const __m256i red = _mm256_i32gather_epi32(base, r, 1);
            attractorPixels(tables, d + 8, d + 8 + kBeside, px);
            const __m256i out = _mm256_or_si256(
                _mm256_or_si256(_mm256_and_si256(blue, blueMask), _mm256_and_si256(green, greenMask)),
                _mm256_and_si256(red, redMask));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(px), out);
            px -= 4 * kBeside;
        }
        attractorPixels(tables, d, end, px);
    }
}

#endif
