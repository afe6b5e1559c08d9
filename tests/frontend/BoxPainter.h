#pragma once
#include <cstring>

#include "frontend/TextPainter.h"
#include "frontend/WindowImage.h"

// A font for tests: every character a box of 6 x `height` pixels in the
// text's colour.
class BoxPainter : public TextPainter {
public:
    explicit BoxPainter(int32_t height) : height_(height) {}
    void write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) override {
        int32_t w = 0, h = 0;
        measure(text, w, h);
        image.fill(Rect{x, y, x + w, y + h}, colour);
    }
    void measure(const char* text, int32_t& width, int32_t& height) override {
        width = int32_t(std::strlen(text)) * 6;
        height = height_;
    }

private:
    int32_t height_;
};
