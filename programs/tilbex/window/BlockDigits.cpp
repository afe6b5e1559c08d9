/*
 * Draws digits and points as filled squares, one fill for each set bit of a glyph, and measures
 * such text by the same step of four blocks a character: three for the glyph and one for the gap.
 */
#include "programs/tilbex/window/BlockDigits.h"

#include <cstring>

#include "frontend/WindowImage.h"

namespace {

// Five rows of three bits per glyph, the high bit on the left: 0 to 9, then the point.
const uint8_t kGlyphs[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 0, 0, 2},
};

}  // namespace

void BlockDigits::write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) {
    if (!text) return;
    for (const char* c = text; *c; ++c, x += 4 * scale_) {
        const uint8_t* rows = nullptr;
        if (*c >= '0' && *c <= '9') rows = kGlyphs[*c - '0'];
        else if (*c == '.') rows = kGlyphs[10];
        // A blank still takes its four blocks, because the loop's header moves x.
        if (!rows) continue;
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if (rows[r] & (4 >> b))
                    image.fill(Rect{x + b * scale_, y + r * scale_, x + (b + 1) * scale_, y + (r + 1) * scale_}, colour);
    }
}

void BlockDigits::measure(const char* text, int32_t& width, int32_t& height) {
    size_t n = text ? std::strlen(text) : 0;
    // The gap after the last glyph is not counted: "60.0" at scale 2 is 4 * 8 - 2 = 30 wide.
    width = n ? int32_t(n) * 4 * scale_ - scale_ : 0;
    height = 5 * scale_;
}
