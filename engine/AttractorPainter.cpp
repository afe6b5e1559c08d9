// The strange attractor. Each frame replaces every channel value of every pixel
// by its next value along the cycle of the channel table row that the pixel's
// divergence value selects. The map is laid onto the canvas mirrored left to
// right: map column k lands on pixel column width - 1 - k.
#include "engine/AttractorPainter.h"

#include <cstring>

#include "buffers/Buffer.h"

AttractorPainter::AttractorPainter(uint32_t length, DivergenceMap map, uint32_t mapWidth,
                                   uint32_t mapHeight, const ColorAnimation& red,
                                   const ColorAnimation& green, const ColorAnimation& blue)
    : PainterProxy(length),
      map_(std::move(map)),
      mapWidth_(mapWidth),
      mapHeight_(mapHeight),
      redTable_(buildChannelTable(red)),
      greenTable_(buildChannelTable(green)),
      blueTable_(buildChannelTable(blue)) {}

AttractorPainter::~AttractorPainter() = default;

void AttractorPainter::paint(Buffer& buffer) {
    PixelLock p;
    buffer.lock(p);
    // The map was built for this buffer's size; any other geometry is left alone.
    if (p.bits && map_ && redTable_ && greenTable_ && blueTable_ && p.width > 0 && p.height > 0 &&
        uint32_t(p.width) == mapWidth_ && uint32_t(p.height) == mapHeight_ && p.pitch >= p.width * 4) {
        const uint8_t(*red)[256] = redTable_->rows;
        const uint8_t(*green)[256] = greenTable_->rows;
        const uint8_t(*blue)[256] = blueTable_->rows;
        const uint8_t* d = map_.get();
        uint8_t* row = p.bits;
        for (int32_t y = 0; y < p.height; ++y, row += p.pitch) {
            // The map row walks forward, the pixel row backward from its last pixel.
            uint8_t* px = row + size_t(p.width) * 4;
            for (const uint8_t* end = d + p.width; d != end; ++d) {
                px -= 4;
                uint32_t w;
                std::memcpy(&w, px, 4);
                w = uint32_t(red[*d][(w >> 16) & 0xFF]) << 16 | uint32_t(green[*d][(w >> 8) & 0xFF]) << 8 |
                    uint32_t(blue[*d][w & 0xFF]);
                std::memcpy(px, &w, 4);
            }
        }
    }
    buffer.unlock(p);
}
