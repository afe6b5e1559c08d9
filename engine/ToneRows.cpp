// Rows with gain multipliers (nearly all rows of the effects) are
// multiplied, 8 pixels at a time, on x86 processors with AVX2 and in
// WebAssembly with 128-bit SIMD: at about the speed of a copy.
// Other rows, on x86 processors with AVX2 (64-bit and 32-bit builds), 32 pixels at a time: their
// blue, green and red bytes are gathered into one register each, and each
// register is looked up in its 256-byte row with 16 byte shuffles (one per
// 16 entries) whose results are chosen by the four high bits of each byte.
// 64-bit builds on processors with AVX-512 VBMI look the bytes up in place,
// 16 pixels at a time. Elsewhere, and for the pixels at the end of a row,
// one pixel at a time.
#include "engine/ToneRows.h"

#include <cstring>

#include "engine/GainMultiplier.h"
#include "engine/ProcessorFeatures.h"
#include "engine/RowRegisters.h"

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define TILBEX_TONE_AVX2 1
#include <immintrin.h>
// The permutes keep 12 registers of rows: a 32-bit build has 8.
#if defined(__x86_64__)
#define TILBEX_TONE_VBMI_BUILD 1
#endif
#endif

namespace {

inline void tonePixels(const uint8_t* s, uint8_t* d, int32_t count, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue) {
    for (int32_t x = 0; x < count; ++x, s += 4, d += 4) {
        const uint32_t w = uint32_t(blue[s[0]]) | uint32_t(green[s[1]]) << 8 | uint32_t(red[s[2]]) << 16;
        std::memcpy(d, &w, 4);
    }
}

// Whether every multiplier is below `limit` (a missing one never is).
inline bool allBelow(const ToneGains& g, uint32_t limit) {
    return g.red < limit && g.green < limit && g.blue < limit;
}

// While every multiplier's part above 2^16 is below 128, no multiplied
// channel reaches 2^15 (255 * 127 + 255), and narrowing to bytes with
// signed saturation clamps at 255.
constexpr uint32_t kBelow128 = 128u << 16;

#ifdef TILBEX_TONE_AVX2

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

__attribute__((target("avx2"))) void toneRowsAvx2(const uint8_t* from, uint8_t* to, int32_t width, int32_t height,
                                                  int32_t pitch, const uint8_t* red, const uint8_t* green,
                                                  const uint8_t* blue) {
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


// Blue, green, red and 0 in the 16-bit lanes of four pixels.
__attribute__((target("avx2"))) inline __m256i channelLanes(uint32_t blue, uint32_t green, uint32_t red) {
    const short b = short(blue), g = short(green), r = short(red);
    return _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
}

// With the rows' multipliers, 8 pixels at a time: each byte v widened to 16
// bits, (v M) >> 16 = v a + ((v (M mod 2^16)) >> 16) with a = M >> 16, the
// second part the high half of a 16-bit product. Byte 3 multiplies by 0.
__attribute__((target("avx2"))) void multiplyRowsAvx2(const uint8_t* from, uint8_t* to, int32_t width,
                                                      int32_t height, int32_t pitch, const uint8_t* red,
                                                      const uint8_t* green, const uint8_t* blue, const ToneGains& g) {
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
}

#ifdef TILBEX_TONE_VBMI_BUILD
// With the byte permutes of AVX-512 VBMI, 16 pixels at a time as they lie:
// each channel's row is four registers, and its bytes are looked up in
// place, the low and the high half of the row under masks of the bytes of
// that channel whose top bit is clear or set; byte 3 is in no mask and
// comes out 0.
#define TILBEX_TONE_VBMI TILBEX_VBMI_TARGET

using Row = RowRegisters;

TILBEX_TONE_VBMI inline __m512i lookUpIn(const Row& r, __m512i v, __mmask64 channel, __mmask64 high) {
    return _mm512_or_si512(_mm512_maskz_permutex2var_epi8(channel & ~high, r.quarter[0], v, r.quarter[1]),
                           _mm512_maskz_permutex2var_epi8(channel & high, r.quarter[2], v, r.quarter[3]));
}

TILBEX_TONE_VBMI void toneRowsVbmi(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                                   const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    Row r, g, b;
    loadRowRegisters(red, r);
    loadRowRegisters(green, g);
    loadRowRegisters(blue, b);
    const __mmask64 blueBytes = 0x1111111111111111ull, greenBytes = blueBytes << 1, redBytes = blueBytes << 2;
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) {
        const uint8_t* s = from;
        uint8_t* d = to;
        int32_t x = 0;
        for (; x + 16 <= width; x += 16, s += 64, d += 64) {
            const __m512i v = _mm512_loadu_si512(s);
            const __mmask64 high = _mm512_movepi8_mask(v);
            const __m512i out = _mm512_ternarylogic_epi64(lookUpIn(b, v, blueBytes, high), lookUpIn(g, v, greenBytes, high),
                                                          lookUpIn(r, v, redBytes, high), 0xFE);
            _mm512_storeu_si512(d, out);
        }
        tonePixels(s, d, width - x, red, green, blue);
    }
}

#endif

#endif

#ifdef __wasm_simd128__
// Each byte v widened to 16 bits, and its channel's multiplier M cut into
// bytes, M = a 2^16 + b 2^8 + c: (v M) >> 16 = v a + ((v b + ((v c) >> 8)) >> 8),
// no sum above 65279, clamped at 255; while every a is below 128 the sums
// stay below 2^15, and the narrowing to bytes, which saturates, clamps. When
// every M is at most 256 2^8 + 255 (gains up to about 1.004), M = h 2^8 + c
// with h <= 256 gives (v h + ((v c) >> 8)) >> 8, never above 255. Byte 3
// multiplies by 0.
struct Split {
    v128_t a, b, c;
};

// The three parts of each channel's multiplier, in the lanes of its bytes;
// a small one keeps the middle part whole (h) and no top part.
Split split(const ToneGains& g, bool small) {
    auto lanes = [](uint32_t blue, uint32_t green, uint32_t red) {
        return wasm_u16x8_make(uint16_t(blue), uint16_t(green), uint16_t(red), 0, uint16_t(blue), uint16_t(green),
                               uint16_t(red), 0);
    };
    const uint32_t middle = small ? 0x1FF : 0xFF;
    return {lanes(g.blue >> 16, g.green >> 16, g.red >> 16),
            lanes((g.blue >> 8) & middle, (g.green >> 8) & middle, (g.red >> 8) & middle),
            lanes(g.blue & 0xFF, g.green & 0xFF, g.red & 0xFF)};
}

inline v128_t scaledBelow128(v128_t v, const Split& m) {
    const v128_t low = wasm_u16x8_shr(wasm_i16x8_mul(v, m.c), 8);
    const v128_t mid = wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(v, m.b), low), 8);
    return wasm_i16x8_add(wasm_i16x8_mul(v, m.a), mid);
}

inline v128_t scaled(v128_t v, const Split& m) {
    return wasm_u16x8_min(scaledBelow128(v, m), wasm_u16x8_splat(255));
}

inline v128_t scaledSmall(v128_t v, const Split& m) {
    const v128_t low = wasm_u16x8_shr(wasm_i16x8_mul(v, m.c), 8);
    return wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(v, m.b), low), 8);
}

template <v128_t (*Scale)(v128_t, const Split&)>
void multiplyRows(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                  const uint8_t* red, const uint8_t* green, const uint8_t* blue, const Split& m) {
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) {
        const uint8_t* s = from;
        uint8_t* d = to;
        int32_t x = 0;
        for (; x + 8 <= width; x += 8, s += 32, d += 32) {
            const v128_t p0 = wasm_v128_load(s), p1 = wasm_v128_load(s + 16);
            wasm_v128_store(d, wasm_u8x16_narrow_i16x8(Scale(wasm_u16x8_extend_low_u8x16(p0), m),
                                                       Scale(wasm_u16x8_extend_high_u8x16(p0), m)));
            wasm_v128_store(d + 16, wasm_u8x16_narrow_i16x8(Scale(wasm_u16x8_extend_low_u8x16(p1), m),
                                                            Scale(wasm_u16x8_extend_high_u8x16(p1), m)));
        }
        tonePixels(s, d, width - x, red, green, blue);
    }
}

bool multiplied(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                const uint8_t* red, const uint8_t* green, const uint8_t* blue, const ToneGains& g) {
    if (g.red == kNoGainMultiplier || g.green == kNoGainMultiplier || g.blue == kNoGainMultiplier) return false;
    // Up to 256 2^8 + 255.
    constexpr uint32_t kSmall = 256u * 256u + 256u;
    if (allBelow(g, kSmall))
        multiplyRows<scaledSmall>(from, to, width, height, pitch, red, green, blue, split(g, true));
    else if (allBelow(g, kBelow128))
        multiplyRows<scaledBelow128>(from, to, width, height, pitch, red, green, blue, split(g, false));
    else
        multiplyRows<scaled>(from, to, width, height, pitch, red, green, blue, split(g, false));
    return true;
}
#endif

}  // namespace

void toneRowsPlain(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                   const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) tonePixels(from, to, width, red, green, blue);
}

void toneRows(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch, const uint8_t* red,
              const uint8_t* green, const uint8_t* blue, const ToneGains* gains) {
#ifdef __wasm_simd128__
    if (gains && multiplied(from, to, width, height, pitch, red, green, blue, *gains)) return;
#elif !defined(TILBEX_TONE_AVX2)
    (void)gains;
#endif
#ifdef TILBEX_TONE_AVX2
    if (gains && allBelow(*gains, kBelow128) && processorHasAvx2())
        return multiplyRowsAvx2(from, to, width, height, pitch, red, green, blue, *gains);
#ifdef TILBEX_TONE_VBMI_BUILD
    if (processorHasVbmi()) return toneRowsVbmi(from, to, width, height, pitch, red, green, blue);
#endif
    if (processorHasAvx2()) return toneRowsAvx2(from, to, width, height, pitch, red, green, blue);
#endif
    toneRowsPlain(from, to, width, height, pitch, red, green, blue);
}
