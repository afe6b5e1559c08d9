#pragma once
#include <cstdint>

// The frame of a tone effect: every pixel of `to` is the same pixel of
// `from` with blue, green and red looked up in their 256-byte rows and byte
// 3 set to 0. Rows of `width` pixels, `pitch` bytes apart in both buffers.
void toneRows(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch, const uint8_t* red,
              const uint8_t* green, const uint8_t* blue);

// The same one pixel at a time, as every processor runs it (and the
// reference the tests compare the fast form with).
void toneRowsPlain(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                   const uint8_t* red, const uint8_t* green, const uint8_t* blue);
