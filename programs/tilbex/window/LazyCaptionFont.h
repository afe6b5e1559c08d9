#pragma once
#include <memory>

#include "frontend/TextPainter.h"

class CaptionFont;

// A caption font opened when the first text is written or measured, not
// when the show starts: SDL_ttf and its libraries (FreeType, HarfBuzz and
// theirs) cost 4-5 ms of a show's start, and a show in the full-screen
// presentation writes no caption. When no font can be opened the text goes
// to `fallback` (null: it is left out, and measures 0 x 0), and the reason
// is said once.
class LazyCaptionFont : public TextPainter {
public:
    LazyCaptionFont(int pixelSize, TextPainter* fallback);
    ~LazyCaptionFont() override;

    void write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) override;
    void measure(const char* text, int32_t& width, int32_t& height) override;

private:
    // The font, or the fallback (null) when it cannot be had.
    TextPainter* painter();

    int pixelSize_;
    TextPainter* fallback_;
    bool tried_ = false;
    std::unique_ptr<CaptionFont> font_;
};
