#pragma once
#include <cstdint>

// The gain multipliers of a frame's three rows (engine/GainMultiplier.h).
struct ToneGains {
    uint32_t red, green, blue;
};

// The frame of a tone effect: every pixel of `to` is the same pixel of
// `from` with blue, green and red looked up in their 256-byte rows and byte
// 3 set to 0. Rows of `width` pixels, `pitch` bytes apart in both buffers.
// With the rows' multipliers, where multiplying is faster than looking up
// (with AVX2 and in WebAssembly), the bytes are multiplied instead, to the
// same frame.
void toneRows(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch, const uint8_t* red,
              const uint8_t* green, const uint8_t* blue, const ToneGains* gains = nullptr);

// The same one pixel at a time, as every processor runs it (and the
// reference the tests compare the fast form with).
void toneRowsPlain(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                   const uint8_t* red, const uint8_t* green, const uint8_t* blue);
