// The tone frame looked up with AVX2 (64-bit and 32-bit x86 builds), 32
// pixels at a time: their blue, green and red bytes are gathered into one
// register each, and each register is looked up in its 256-byte row with 16
// byte shuffles (one per 16 entries) whose results are chosen by the four
// high bits of each byte; the pixels at the end of a row one at a time.
// Measured at 1280 x 720 on one core: 0.92 ns a pixel, where VBMI's
// permutes take 0.41-0.43 and the rows multiplied 0.31-0.33, about a memcpy
// of the canvas (the rows that are gains, nearly all, are multiplied:
// engine/ToneRowsAvx2Multiply.cpp). The 32-bit Windows
// module, which has no VBMI loop, looks rows up this way.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_AVX2
#include <immintrin.h>

#include "engine/KernelChecks.h"
#include "engine/TonePixels.h"

namespace {

// The 16-entry pieces of one row, each in both halves of a register.
struct Pieces {
    __m256i piece[16];
};

__attribute__((target("avx2"))) inline void loadPieces(const uint8_t* row, Pieces& p) {
    for (int h = 0; h < 16; ++h)
        p.piece[h] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * h)));
}

// row[v] for each of the 32 bytes v: the 16 pieces looked up by the low 4
// bits, chosen by bits 4, 5, 6 and 7 in turn, each moved to the top of its
// byte (the bit that the blend looks at). Depth first, so that few values
// are alive at once.
struct Choice {
    __m256i low, bit4, bit5, bit6, bit7;
};

__attribute__((target("avx2"))) inline __m256i pair(const Pieces& p, const Choice& c, int h) {
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(p.piece[h], c.low), _mm256_shuffle_epi8(p.piece[h + 1], c.low),
                              c.bit4);
}

__attribute__((target("avx2"))) inline __m256i quad(const Pieces& p, const Choice& c, int h) {
    return _mm256_blendv_epi8(pair(p, c, h), pair(p, c, h + 2), c.bit5);
}

__attribute__((target("avx2"))) inline __m256i eight(const Pieces& p, const Choice& c, int h) {
    return _mm256_blendv_epi8(quad(p, c, h), quad(p, c, h + 4), c.bit6);
}

__attribute__((target("avx2"))) inline __m256i lookUp(const Pieces& p, __m256i v) {
    const Choice c{_mm256_and_si256(v, _mm256_set1_epi8(0x0F)), _mm256_slli_epi16(v, 3), _mm256_slli_epi16(v, 2),
                   _mm256_slli_epi16(v, 1), v};
    return _mm256_blendv_epi8(eight(p, c, 0), eight(p, c, 8), c.bit7);
}

}  // namespace

__attribute__((target("avx2"))) void toneRowsAvx2Lookup(const uint8_t* from, uint8_t* to, int32_t width, int32_t height,
                                                        int32_t pitch, const uint8_t* red, const uint8_t* green,
                                                        const uint8_t* blue) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    Pieces r, g, b;
    loadPieces(red, r);
    loadPieces(green, g);
    loadPieces(blue, b);
    // In each 16-byte half (4 pixels): the 4 blue bytes, then green, red and
    // byte 3; the same shuffle puts them back.
    const __m256i group = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5,
                                           9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i zero = _mm256_setzero_si256();
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) {
        const uint8_t* s = from;
        uint8_t* d = to;
        int32_t x = 0;
        for (; x + 32 <= width; x += 32, s += 128, d += 128) {
            const __m256i* in = reinterpret_cast<const __m256i*>(s);
            const __m256i p0 = _mm256_shuffle_epi8(_mm256_loadu_si256(in), group);
            const __m256i p1 = _mm256_shuffle_epi8(_mm256_loadu_si256(in + 1), group);
            const __m256i p2 = _mm256_shuffle_epi8(_mm256_loadu_si256(in + 2), group);
            const __m256i p3 = _mm256_shuffle_epi8(_mm256_loadu_si256(in + 3), group);
            // A 4 x 4 transpose of 32-bit groups: one register per channel.
            __m256i t0 = _mm256_unpacklo_epi32(p0, p1), t1 = _mm256_unpackhi_epi32(p0, p1);
            __m256i t2 = _mm256_unpacklo_epi32(p2, p3), t3 = _mm256_unpackhi_epi32(p2, p3);
            const __m256i vb = lookUp(b, _mm256_unpacklo_epi64(t0, t2));
            const __m256i vg = lookUp(g, _mm256_unpackhi_epi64(t0, t2));
            const __m256i vr = lookUp(r, _mm256_unpacklo_epi64(t1, t3));
            // And back, with byte 3 of every pixel 0.
            t0 = _mm256_unpacklo_epi32(vb, vg);
            t1 = _mm256_unpackhi_epi32(vb, vg);
            t2 = _mm256_unpacklo_epi32(vr, zero);
            t3 = _mm256_unpackhi_epi32(vr, zero);
            __m256i* out = reinterpret_cast<__m256i*>(d);
            _mm256_storeu_si256(out, _mm256_shuffle_epi8(_mm256_unpacklo_epi64(t0, t2), group));
            _mm256_storeu_si256(out + 1, _mm256_shuffle_epi8(_mm256_unpackhi_epi64(t0, t2), group));
            _mm256_storeu_si256(out + 2, _mm256_shuffle_epi8(_mm256_unpacklo_epi64(t1, t3), group));
            _mm256_storeu_si256(out + 3, _mm256_shuffle_epi8(_mm256_unpackhi_epi64(t1, t3), group));
        }
        tonePixels(s, d, width - x, red, green, blue);
    }
}

#endif
