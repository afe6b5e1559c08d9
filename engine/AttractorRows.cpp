// The attractor's frame loop. One pixel at a time it is seven byte loads
// (the map, three channels, three table entries), which the processor's
// load ports take without arithmetic; on x86 processors with AVX2 (64-bit
// and 32-bit builds) eight pixels at a time, their three channels gathered from the
// tables with one gather instruction each, and two more pixels beside them
// one at a time. Each gather reads the 32-bit word
// that holds the wanted byte at the channel's own place (blue at bits 0-7,
// green at 8-15, red at 16-23), so a mask puts the three together; all such
// words lie inside the tables.
#include "engine/AttractorRows.h"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define TILBEX_ATTRACTOR_AVX2 1
#include <immintrin.h>
#endif

namespace {

constexpr size_t kSpan = 768;

// Pixels from the end of a row backward, map values forward.
inline void attractorPixels(const uint8_t* tables, const uint8_t* d, const uint8_t* end, uint8_t* px) {
    for (; d != end; ++d) {
        px -= 4;
        const uint8_t* t = tables + size_t(*d) * kSpan;
        const uint32_t w = uint32_t(t[px[0]]) | uint32_t(t[256 + px[1]]) << 8 | uint32_t(t[512 + px[2]]) << 16;
        std::memcpy(px, &w, 4);
    }
}

#ifdef TILBEX_ATTRACTOR_AVX2

constexpr int32_t kBeside = 2;

__attribute__((target("avx2"))) void attractorRowsAvx2(const uint8_t* tables, const uint8_t* map, uint8_t* bits,
                                                       int32_t width, int32_t pitch, int32_t first, int32_t last) {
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

bool hasAvx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#endif

}  // namespace

void attractorRowsPlain(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                        int32_t first, int32_t last) {
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* d = map + size_t(y) * size_t(width);
        attractorPixels(tables, d, d + width, bits + size_t(y) * size_t(pitch) + size_t(width) * 4);
    }
}

void attractorRows(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                   int32_t first, int32_t last) {
#ifdef TILBEX_ATTRACTOR_AVX2
    if (hasAvx2()) return attractorRowsAvx2(tables, map, bits, width, pitch, first, last);
#endif
    attractorRowsPlain(tables, map, bits, width, pitch, first, last);
}
