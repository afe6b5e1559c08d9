#pragma once
#include <cstdint>

#include "engine/PainterProxy.h"

class SgaWaveTable;

// Flares, boxes and tessellated cells: every frame each channel of a pixel is
// the sum of a horizontal and a vertical wave, and the waves drift.
class SGAPainter : public PainterProxy {
public:
    // A code other than 1, 2 or 3 gives a painter that draws nothing.
    SGAPainter(uint32_t length, int32_t code);
    void paint(Buffer& buffer) override;
    const SgaWaveTable* table() const { return table_; }

private:
    const SgaWaveTable* table_;
};
