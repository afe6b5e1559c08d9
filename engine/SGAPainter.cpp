// Flares, boxes and tessellated cells. Each channel of pixel (c, r) is the sum
// of the wave at column c + its horizontal phase and the wave at row r + its
// vertical phase; after each frame the six phases drift by amounts read from
// the same wave, so the plasma flows. Byte 3 of each pixel is kept.
#include "engine/SGAPainter.h"

#include <cstring>

#include "buffers/Buffer.h"
#include "engine/SgaMotion.h"
#include "engine/SgaWaveTable.h"

SGAPainter::SGAPainter(uint32_t length, int32_t code)
    : PainterProxy(length), table_(SgaWaveTable::forEffect(code)) {}

void SGAPainter::paint(Buffer& buffer) {
    PixelLock p;
    buffer.lock(p);
    if (!p.bits || !table_) {
        buffer.unlock(p);
        return;
    }
    const SgaWaveTable& t = *table_;
    SgaMotion& motion = SgaMotion::instance();
    const uint32_t* phase = reinterpret_cast<const uint32_t*>(motion.phase);
    if (p.width > 0 && p.height > 0 && p.pitch >= p.width * 4) {
        // The horizontal waves of the three channels packed into one word per
        // column; each channel sum stays below 255, so words add without carry.
        uint32_t across[SgaWaveTable::kSize];
        const uint32_t columns = uint32_t(p.width) < SgaWaveTable::kSize ? uint32_t(p.width) : SgaWaveTable::kSize;
        for (uint32_t c = 0; c < columns; ++c)
            across[c] = uint32_t(t[c + phase[2]]) << 16 | uint32_t(t[c + phase[1]]) << 8 | t[c + phase[0]];
        uint8_t* row = p.bits;
        for (int32_t r = 0; r < p.height; ++r, row += p.pitch) {
            const uint32_t ur = uint32_t(r);
            const uint32_t down =
                uint32_t(t[ur + phase[5]]) << 16 | uint32_t(t[ur + phase[4]]) << 8 | t[ur + phase[3]];
            // The waves repeat every 4096 columns: the row in runs of at most that.
            uint8_t* px = row;
            for (uint32_t left = uint32_t(p.width); left > 0;) {
                const uint32_t run = left < SgaWaveTable::kSize ? left : SgaWaveTable::kSize;
                for (uint32_t c = 0; c < run; ++c) {
                    uint32_t w;
                    std::memcpy(&w, px + size_t(c) * 4, 4);
                    w = (w & 0xFF000000u) | (across[c] + down);
                    std::memcpy(px + size_t(c) * 4, &w, 4);
                }
                px += size_t(run) * 4;
                left -= run;
            }
        }
    }
    motion.advance(t);
    buffer.unlock(p);
}
