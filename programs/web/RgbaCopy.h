#pragma once
#include <cstdint>

struct PixelLock;

// Turns the engine's pixels (0x00RRGGBB words: bytes blue, green, red, unused)
// into the canvas's bytes red, green, blue, alpha 255, for `count` pixels.
// With 128-bit SIMD four pixels at a time.
void copyToRgba(const uint32_t* pixels, uint32_t count, uint8_t* rgba);

// The same for the rectangle (x, y, width, height) of an image `stride`
// pixels wide, into an RGBA image of the same stride.
void copyRectToRgba(const uint32_t* pixels, int32_t stride, int32_t x, int32_t y, int32_t width, int32_t height,
                    uint8_t* rgba);

// The pixels of a locked buffer, its rows `pitch` bytes apart, into a packed
// RGBA image of the same width and height.
void copyLockToRgba(const PixelLock& pixels, uint8_t* rgba);
