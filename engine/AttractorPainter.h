#pragma once
#include <cstdint>
#include <memory>

#include "engine/AttractorLanes.h"
#include "engine/AttractorWindows.h"
#include "engine/ChannelTable.h"
#include "engine/ColorAnimation.h"
#include "engine/CycleMultipliers.h"
#include "engine/DivergenceMap.h"
#include "engine/PainterProxy.h"

// The strange attractor: every frame each channel of each pixel moves one step
// along its cycle, by a step that the pixel's divergence value chooses.
//
// The three channel tables are kept interleaved by divergence value: the
// blue, green and red rows of value d lie side by side (768 bytes), so that
// one pixel reads one small region and neighbouring pixels, whose divergence
// values are close, share it. Together they are the same 3 * 65536 bytes.
// Beside them, when every row has one, the rows' multipliers, from which
// processors that can compute the rows faster than they load them do so,
// where the frame loop multiplies them pixel by pixel (the WebAssembly
// module), every pixel's multipliers laid out for it, and where it looks them
// up by runs of the map (AVX-512 VBMI), the map's windows of them.
class AttractorPainter : public PainterProxy {
public:
    static constexpr uint32_t kBlue = 0, kGreen = 1, kRed = 2;
    static constexpr size_t kRowSpan = 3 * 256;  // bytes per divergence value

    // The rows of one channel inside the interleaved tables: rows[d][v].
    struct ChannelRows {
        const uint8_t* base;
        const uint8_t* operator[](uint32_t d) const { return base + size_t(d) * kRowSpan; }
    };
    struct ChannelView {
        ChannelRows rows;
    };

    // Takes ownership of the map, which must be mapWidth * mapHeight bytes.
    AttractorPainter(uint32_t length, DivergenceMap map, uint32_t mapWidth, uint32_t mapHeight,
                     const ColorAnimation& red, const ColorAnimation& green, const ColorAnimation& blue);
    ~AttractorPainter() override;

    void paint(Buffer& buffer) override;

    const uint8_t* map() const { return map_.get(); }
    uint32_t mapWidth() const { return mapWidth_; }
    uint32_t mapHeight() const { return mapHeight_; }
    // Null when the tables could not be built.
    const ChannelView* redTable() const { return tables_ ? &views_[kRed] : nullptr; }
    const ChannelView* greenTable() const { return tables_ ? &views_[kGreen] : nullptr; }
    const ChannelView* blueTable() const { return tables_ ? &views_[kBlue] : nullptr; }

private:
    DivergenceMap map_;
    uint32_t mapWidth_;
    uint32_t mapHeight_;
    std::unique_ptr<uint8_t[]> tables_;  // 256 x {blue, green, red} x 256
    ChannelView views_[3];
    std::unique_ptr<CycleMultipliers> multipliers_;  // null when some row has none
    std::unique_ptr<AttractorLanes> lanes_;          // null where none are made
    std::unique_ptr<AttractorWindows> windows_;      // null where none are made
};
