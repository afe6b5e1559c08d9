// The last step of every frame on the page: the engine's 0x00RRGGBB words
// become the canvas's R, G, B, A bytes. A byte shuffle swaps blue and red and
// an OR sets the opaque alpha, four pixels per 128-bit vector.
#include "programs/web/RgbaCopy.h"

#include <cstddef>

#include "buffers/PixelLock.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

void copyToRgba(const uint32_t* pixels, uint32_t count, uint8_t* rgba) {
    uint32_t i = 0;
#if defined(__wasm_simd128__)
    const v128_t alpha = wasm_i32x4_splat(int32_t(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        v128_t p = wasm_v128_load(pixels + i);
        p = wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        wasm_v128_store(rgba + 4 * i, wasm_v128_or(p, alpha));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t p = pixels[i];
        uint8_t* out = rgba + 4 * i;
        out[0] = uint8_t(p >> 16);
        out[1] = uint8_t(p >> 8);
        out[2] = uint8_t(p);
        out[3] = 255;
    }
}

void copyRectToRgba(const uint32_t* pixels, int32_t stride, int32_t x, int32_t y, int32_t width, int32_t height,
                    uint8_t* rgba) {
    if (width <= 0 || height <= 0) return;
    for (int32_t row = y; row < y + height; ++row) {
        const size_t at = size_t(row) * size_t(stride) + size_t(x);
        copyToRgba(pixels + at, uint32_t(width), rgba + 4 * at);
    }
}

void copyLockToRgba(const PixelLock& pixels, uint8_t* rgba) {
    for (int32_t y = 0; pixels.bits && y < pixels.height; ++y)
        copyToRgba(reinterpret_cast<const uint32_t*>(pixels.bits + size_t(y) * size_t(pixels.pitch)),
                   uint32_t(pixels.width), rgba + size_t(y) * size_t(pixels.width) * 4);
}
