// The strange attractor. Each frame replaces every channel value of every pixel
// by its next value along the cycle of the channel table row that the pixel's
// divergence value selects. The map is laid onto the canvas mirrored left to
// right: map column k lands on pixel column width - 1 - k.
#include "engine/AttractorPainter.h"

#include <cstring>
#include <new>

#include "buffers/Buffer.h"

AttractorPainter::AttractorPainter(uint32_t length, DivergenceMap map, uint32_t mapWidth,
                                   uint32_t mapHeight, const ColorAnimation& red,
                                   const ColorAnimation& green, const ColorAnimation& blue)
    : PainterProxy(length), map_(std::move(map)), mapWidth_(mapWidth), mapHeight_(mapHeight), views_() {
    std::unique_ptr<uint8_t[]> tables(new (std::nothrow) uint8_t[256 * kRowSpan]);
    if (!tables) return;
    const ColorAnimation* animations[3] = {&blue, &green, &red};
    for (uint32_t channel = 0; channel < 3; ++channel) {
        // One channel's table at a time, copied into its place.
        std::unique_ptr<ChannelTable> table = buildChannelTable(*animations[channel]);
        if (!table) return;
        for (uint32_t d = 0; d < 256; ++d)
            std::memcpy(tables.get() + d * kRowSpan + channel * 256, table->rows[d], 256);
    }
    tables_ = std::move(tables);
    for (uint32_t channel = 0; channel < 3; ++channel) views_[channel].rows.base = tables_.get() + channel * 256;
}

AttractorPainter::~AttractorPainter() = default;

void AttractorPainter::paint(Buffer& buffer) {
    PixelLock p;
    buffer.lock(p);
    // The map was built for this buffer's size; any other geometry is left alone.
    if (p.bits && map_ && tables_ && p.width > 0 && p.height > 0 && uint32_t(p.width) == mapWidth_ &&
        uint32_t(p.height) == mapHeight_ && p.pitch >= p.width * 4) {
        const uint8_t* tables = tables_.get();
        const uint8_t* d = map_.get();
        uint8_t* row = p.bits;
        for (int32_t y = 0; y < p.height; ++y, row += p.pitch) {
            // The map row walks forward, the pixel row backward from its last pixel.
            uint8_t* px = row + size_t(p.width) * 4;
            for (const uint8_t* end = d + p.width; d != end; ++d) {
                px -= 4;
                const uint8_t* t = tables + size_t(*d) * kRowSpan;
                const uint32_t w = uint32_t(t[px[0]]) | uint32_t(t[256 + px[1]]) << 8 |
                                   uint32_t(t[512 + px[2]]) << 16;
                std::memcpy(px, &w, 4);
            }
        }
    }
    buffer.unlock(p);
}
