#pragma once
#include <memory>
#include <string>

#include "frontend/TextPainter.h"

typedef struct _TTF_Font TTF_Font;

// Text in a TrueType font through SDL_ttf: DejaVu Sans from Debian's
// fonts-dejavu-core, another common sans-serif font, or the file named by
// $TILBEX_FONT.
class CaptionFont : public TextPainter {
public:
    // Null when SDL_ttf cannot start or no font file can be opened; `error` then says why.
    static std::unique_ptr<CaptionFont> open(int pixelSize, std::string& error);
    ~CaptionFont() override;

    void write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) override;
    void measure(const char* text, int32_t& width, int32_t& height) override;

private:
    explicit CaptionFont(TTF_Font* font) : font_(font) {}
    TTF_Font* font_;
};
