#pragma once
// The tone multiplication of 8 pixels with AVX2: the loop of
// engine/ToneRowsAvx2Multiply.cpp, and the step of the AVX-512 loop
// (engine/ToneRowsAvx512Multiply.cpp) for 8 pixels left after its runs of 16.
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_AVX2
#include <immintrin.h>

#include <cstdint>

// Blue, green, red and 0 in the 16-bit lanes of four pixels.
__attribute__((target("avx2"))) inline __m256i channelLanes(uint32_t blue, uint32_t green, uint32_t red) {
    const short b = short(blue), g = short(green), r = short(red);
    return _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
}

// Each byte v of 8 pixels widened to 16 bits, (v M) >> 16 = v a +
// ((v (M mod 2^16)) >> 16) with a = M >> 16 in `high` and M mod 2^16 in
// `low` (channelLanes), the second part the high half of a 16-bit product,
// narrowed with saturation. Byte 3 multiplies by 0. The bytes are widened
// within each 128-bit half (pixels 0-1 by the low unpack, 2-3 by the high
// one, in channelLanes' order) and narrowed within it again, so they come
// back in order from one load and without a permute.
__attribute__((target("avx2"))) inline void multiplyEight(const uint8_t* s, uint8_t* d, __m256i high, __m256i low) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i p0 = _mm256_unpacklo_epi8(v, zero), p1 = _mm256_unpackhi_epi8(v, zero);
    const __m256i v0 = _mm256_add_epi16(_mm256_mullo_epi16(p0, high), _mm256_mulhi_epu16(p0, low));
    const __m256i v1 = _mm256_add_epi16(_mm256_mullo_epi16(p1, high), _mm256_mulhi_epu16(p1, low));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(v0, v1));
}
#endif
