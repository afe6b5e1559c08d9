#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The variable-length-code LZW compression of GIF image data: codes of 3 to
// 12 bits, packed from the low bit up, a clear code when the table is full,
// and the end code at the end.
class LzwEncoder {
public:
    // Compresses `count` colour indices, each below 2^minCodeSize (2 to 8),
    // and appends the codes to `out` as bytes (not yet cut into sub-blocks).
    static void encode(const uint8_t* indices, size_t count, int minCodeSize, std::vector<uint8_t>& out);
};
