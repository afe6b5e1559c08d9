#pragma once
#include <cstdint>

// Direct access to a buffer's pixels, filled by Buffer::lock.
// Pixels are little-endian words 0x00RRGGBB, rows top to bottom, `pitch` bytes apart.
// When the buffer gives no pixels, bits is null and width, height and pitch are 0.
struct PixelLock {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};
