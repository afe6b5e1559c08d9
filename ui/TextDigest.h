#pragma once
#include <cstddef>
#include <cstdint>

// A 32-bit value that changes when a script's text changes, cheap enough to
// take every quarter second without copying the text: for each byte, taken
// as a signed 8-bit value, s = h + byte and h = (s << 1) | (bit 12 of s XOR
// bit 31 of s). An empty text gives 0, the same as a request that failed.
uint32_t textDigest(const char* text);
// The same over `length` bytes, stopping early at a NUL.
uint32_t textDigest(const char* text, size_t length);
