#pragma once
#include <cstdint>
#include <memory>

#include "engine/ChannelTable.h"
#include "engine/ColorAnimation.h"
#include "engine/DivergenceMap.h"
#include "engine/PainterProxy.h"

// The strange attractor: every frame each channel of each pixel moves one step
// along its cycle, by a step that the pixel's divergence value chooses.
class AttractorPainter : public PainterProxy {
public:
    // Takes ownership of the map, which must be mapWidth * mapHeight bytes.
    AttractorPainter(uint32_t length, DivergenceMap map, uint32_t mapWidth, uint32_t mapHeight,
                     const ColorAnimation& red, const ColorAnimation& green, const ColorAnimation& blue);
    ~AttractorPainter() override;

    void paint(Buffer& buffer) override;

    const uint8_t* map() const { return map_.get(); }
    uint32_t mapWidth() const { return mapWidth_; }
    uint32_t mapHeight() const { return mapHeight_; }
    const ChannelTable* redTable() const { return redTable_.get(); }
    const ChannelTable* greenTable() const { return greenTable_.get(); }
    const ChannelTable* blueTable() const { return blueTable_.get(); }

private:
    DivergenceMap map_;
    uint32_t mapWidth_;
    uint32_t mapHeight_;
    std::unique_ptr<ChannelTable> redTable_;
    std::unique_ptr<ChannelTable> greenTable_;
    std::unique_ptr<ChannelTable> blueTable_;
};
