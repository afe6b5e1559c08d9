/*
 * Paints strings of digits into a picture as square blocks, taking each digit's shape from a small
 * table of bits.
 */
#include "programs/tilbex/DigitFont.h"

#include "programs/tilbex/ImageFile.h"

namespace {

// Five rows of three bits per digit, the high bit on the left.
const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

int32_t digitsWidth(const std::string& text, int32_t scale) {
    // Each character advances three columns and a gap, and the last gap is dropped: three
    // characters at scale 2 give 3 * 8 - 2 = 22.
    return text.empty() ? 0 : int32_t(text.size()) * 4 * scale - scale;
}

void drawDigits(ImageFile& image, int32_t x, int32_t y, const std::string& text, int32_t scale, uint32_t colour) {
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            const uint8_t* rows = kDigits[c - '0'];
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (rows[r] & (4 >> b)) image.fill(x + b * scale, y + r * scale, scale, scale, colour);
        }
        // A character without a shape still advances, which keeps the drawing in step with
        // digitsWidth.
        x += 4 * scale;
    }
}
