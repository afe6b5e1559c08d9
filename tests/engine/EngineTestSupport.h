#pragma once
// Small helpers for the engine tests: reading and writing pixels of any buffer
// through its lock, and a buffer that gives no pixels.
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "buffers/Buffer.h"
#include "tests/support/NoPixelsBuffer.h"

namespace enginetest {

inline uint32_t pixelAt(Buffer& b, int32_t x, int32_t y) {
    PixelLock l;
    b.lock(l);
    uint32_t v = 0;
    if (l.bits && x >= 0 && y >= 0 && x < l.width && y < l.height)
        std::memcpy(&v, l.bits + size_t(y) * l.pitch + size_t(x) * 4, 4);
    b.unlock(l);
    return v;
}

// Sets every pixel to f(x, y).
inline void fillWith(Buffer& b, const std::function<uint32_t(int32_t, int32_t)>& f) {
    PixelLock l;
    b.lock(l);
    for (int32_t y = 0; l.bits && y < l.height; ++y)
        for (int32_t x = 0; x < l.width; ++x) {
            const uint32_t v = f(x, y);
            std::memcpy(l.bits + size_t(y) * l.pitch + size_t(x) * 4, &v, 4);
        }
    b.unlock(l);
}

inline void fillSolid(Buffer& b, uint32_t v) {
    fillWith(b, [v](int32_t, int32_t) { return v; });
}

// Whether every pixel equals v.
inline bool allPixels(Buffer& b, uint32_t v) {
    PixelLock l;
    b.lock(l);
    bool same = true;
    for (int32_t y = 0; l.bits && same && y < l.height; ++y)
        for (int32_t x = 0; x < l.width; ++x) {
            uint32_t p;
            std::memcpy(&p, l.bits + size_t(y) * l.pitch + size_t(x) * 4, 4);
            if (p != v) {
                same = false;
                break;
            }
        }
    b.unlock(l);
    return same;
}

// A copy of all pixels, row by row, for comparing pictures.
inline std::vector<uint32_t> snapshot(Buffer& b) {
    PixelLock l;
    b.lock(l);
    std::vector<uint32_t> out;
    for (int32_t y = 0; l.bits && y < l.height; ++y)
        for (int32_t x = 0; x < l.width; ++x) {
            uint32_t p;
            std::memcpy(&p, l.bits + size_t(y) * l.pitch + size_t(x) * 4, 4);
            out.push_back(p);
        }
    b.unlock(l);
    return out;
}

// A display buffer whose pixels failed to be made.
using NoPixels = NoPixelsBuffer;

// A simple deterministic source of test pixels.
inline uint32_t scramble(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace enginetest
