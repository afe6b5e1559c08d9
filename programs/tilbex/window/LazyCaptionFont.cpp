/*
 * Text calls go through one private lookup, which opens the font on its first use and hands back
 * the same painter from then on.
 */
#include "programs/tilbex/window/LazyCaptionFont.h"

#include <cstdio>
#include <string>

#include "programs/tilbex/window/CaptionFont.h"

namespace {

// Every lazy font of the process says why it has none once between them.
bool gSaid = false;

}  // namespace

LazyCaptionFont::LazyCaptionFont(int pixelSize, TextPainter* fallback) : pixelSize_(pixelSize), fallback_(fallback) {}

// Defined here, where CaptionFont is a complete type, as unique_ptr needs it to be to delete the
// font.
LazyCaptionFont::~LazyCaptionFont() = default;

TextPainter* LazyCaptionFont::painter() {
    if (!tried_) {
        // Set before the attempt, so a font that fails to open is not tried again for each text.
        tried_ = true;
        std::string error;
        font_ = CaptionFont::open(pixelSize_, error);
        if (!font_ && !gSaid) {
            gSaid = true;
            std::fprintf(stderr, "tilbex: %s\n", error.c_str());
        }
    }
    return font_ ? static_cast<TextPainter*>(font_.get()) : fallback_;
}

void LazyCaptionFont::write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) {
    if (TextPainter* p = painter()) p->write(image, text, x, y, colour);
}

void LazyCaptionFont::measure(const char* text, int32_t& width, int32_t& height) {
    width = height = 0;
    if (TextPainter* p = painter()) p->measure(text, width, height);
}
