#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/TextPainter.h"

// The captions of the show's last full paint, kept as lines for the page to
// write over the canvas with the browser's fonts.
class CaptionList : public TextPainter {
public:
    struct Line {
        std::string text;
        int32_t x = 0;
        int32_t y = 0;
        uint32_t colour = 0;
    };

    void write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) override;
    // An estimate for the default GUI font: 6 pixels a character, 13 high.
    void measure(const char* text, int32_t& width, int32_t& height) override;

    void clear() { lines_.clear(); }
    const std::vector<Line>& lines() const { return lines_; }

private:
    std::vector<Line> lines_;
};
