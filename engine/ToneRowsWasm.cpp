// The tone frame multiplied in the WebAssembly module with 128-bit SIMD, for
// rows whose bytes are a gain's, 8 pixels at a time; the module looks other
// rows up one pixel at a time (engine/ToneRowsPlain.cpp). Measured in the
// page at 1280 x 720: the fade-out about 1.0x and the flash 1.2x the native
// figures (2.9x while every row was looked up), later 1.32-1.37x and
// 1.57-1.61x in three runs of tools/web/kernel-times.py.
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_WASM
#include <wasm_simd128.h>

#include "engine/GainMultiplier.h"
#include "engine/KernelChecks.h"
#include "engine/TonePixels.h"

namespace {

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

}  // namespace

bool toneRowsWasmMultiply(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                          const uint8_t* red, const uint8_t* green, const uint8_t* blue, const ToneGains& g) {
    if (g.red == kNoGainMultiplier || g.green == kNoGainMultiplier || g.blue == kNoGainMultiplier) return false;
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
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
