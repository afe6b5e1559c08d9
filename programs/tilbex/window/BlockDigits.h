#pragma once
#include "frontend/TextPainter.h"

// Digits and points from a 3 x 5 block font, each block `scale` pixels
// square; other characters are left blank. The frame-rate overlay uses it
// where no font can be had.
class BlockDigits : public TextPainter {
public:
    explicit BlockDigits(int32_t scale) : scale_(scale > 0 ? scale : 1) {}
    void write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) override;
    void measure(const char* text, int32_t& width, int32_t& height) override;

private:
    int32_t scale_;
};
