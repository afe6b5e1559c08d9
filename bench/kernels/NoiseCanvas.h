#pragma once
// A canvas that looks like a painting in progress: every pixel and channel
// different from its neighbours. Without a benchmark library, for the
// benchmarks and for the kernel times of the native and web builds.
#include <cstdint>
#include <cstring>

#include "buffers/Buffer.h"
#include "buffers/PixelLock.h"

namespace bench {

inline uint32_t scramble(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Fills a buffer with noise: every pixel and channel different.
inline void fillNoise(Buffer& buffer) {
    PixelLock l;
    buffer.lock(l);
    for (int32_t y = 0; l.bits && y < l.height; ++y)
        for (int32_t x = 0; x < l.width; ++x) {
            const uint32_t v = scramble(uint32_t(y) * 65536u + uint32_t(x)) & 0x00FFFFFFu;
            std::memcpy(l.bits + size_t(y) * l.pitch + size_t(x) * 4, &v, 4);
        }
    buffer.unlock(l);
}

}  // namespace bench
