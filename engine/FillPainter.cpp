/*
 * Writes one colour word to each pixel, row by row along the pitch; a lock without bits draws
 * nothing but is still unlocked.
 */
#include "engine/FillPainter.h"

#include "buffers/Buffer.h"

void FillPainter::paint(Buffer& buffer) {
    PixelLock p;
    buffer.lock(p);
    if (p.bits) {
        const uint32_t c = colour_;
        uint8_t* row = p.bits;
        for (int32_t y = 0; y < p.height; ++y, row += p.pitch) {
            uint32_t* px = reinterpret_cast<uint32_t*>(row);
            uint32_t* end = px + p.width;
            while (px != end) *px++ = c;
        }
    }
    buffer.unlock(p);
}
