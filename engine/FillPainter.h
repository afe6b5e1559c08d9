#pragma once
#include <cstdint>

#include "engine/PainterProxy.h"

// Fills the whole canvas with one pixel word, in one frame.
class FillPainter : public PainterProxy {
public:
    explicit FillPainter(uint32_t colour) : PainterProxy(1), colour_(colour) {}
    void paint(Buffer& buffer) override;
    uint32_t colour() const { return colour_; }

private:
    uint32_t colour_;
};
