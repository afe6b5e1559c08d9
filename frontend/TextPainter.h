#pragma once
#include <cstdint>

class WindowImage;

// Writes a line of the museum's 8-bit text into a window image: the
// captions under the frame and the frame-rate overlay.
class TextPainter {
public:
    virtual ~TextPainter() = default;
    // The text's top-left corner at (x, y), in `colour` (0x00RRGGBB) on a
    // transparent background.
    virtual void write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) = 0;
    // The size the text takes when written.
    virtual void measure(const char* text, int32_t& width, int32_t& height) = 0;
};
