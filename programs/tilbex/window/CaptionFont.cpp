/*
 * Draws caption text with SDL_ttf: the text is turned from Windows-1252 into UTF-8 and rendered in
 * white, and only its alpha is kept, as a mask through which the wanted colour is blended into the
 * window image. Measuring converts the text in the same way, so it sizes the string that is drawn.
 * Built without SDL_ttf, open() gives an error and no object.
 */
#include "programs/tilbex/window/CaptionFont.h"

#include <cstdlib>
#include <vector>

#include "frontend/Utf8.h"
#include "frontend/WindowImage.h"

#if TILBEX_HAVE_TTF
#include <SDL_ttf.h>

namespace {

// Where Debian and other systems keep a plain sans-serif font.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

}  // namespace

std::unique_ptr<CaptionFont> CaptionFont::open(int pixelSize, std::string& error) {
    // SDL_ttf counts its starts, so a later open() does not start it again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf does not start: ") + TTF_GetError();
        return nullptr;
    }
    std::vector<std::string> files;
    // The user's font is tried first, but one that does not open is passed over silently for the
    // list below.
    if (const char* chosen = std::getenv("TILBEX_FONT"))
        if (*chosen) files.push_back(chosen);
    for (const char* file : kFontFiles) files.push_back(file);
    for (const std::string& file : files) {
        if (TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize)) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            // The object now owns the font, and its destructor closes it.
            return std::unique_ptr<CaptionFont>(new CaptionFont(font));
        }
    }
    error = "no font found for the captions (install the Debian package fonts-dejavu-core, or name a .ttf file in TILBEX_FONT)";
    return nullptr;
}

CaptionFont::~CaptionFont() {
    if (font_) TTF_CloseFont(font_);
}

void CaptionFont::write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) {
    std::string utf8 = utf8FromWindows1252(text);
    if (utf8.empty()) return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return;
    // This format puts alpha in the top eight bits of each 32-bit pixel, which the shift below
    // relies on: 0x80FFFFFF gives a coverage of 128.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) return;
    // The coverage of each pixel is the alpha of the rendered text.
    std::vector<uint8_t> coverage(size_t(argb->w) * size_t(argb->h));
    if (SDL_LockSurface(argb) == 0) {
        for (int row = 0; row < argb->h; ++row) {
            // Rows are found by the pitch, in bytes, since a surface may pad them; the mask is
            // packed, so its row length is simply the width.
            const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                    size_t(row) * size_t(argb->pitch));
            for (int col = 0; col < argb->w; ++col) coverage[size_t(row) * size_t(argb->w) + size_t(col)] = uint8_t(src[col] >> 24);
        }
        SDL_UnlockSurface(argb);
        image.blend(coverage.data(), argb->w, argb->h, argb->w, x, y, image.bounds(), colour);
    }
    SDL_FreeSurface(argb);
}

void CaptionFont::measure(const char* text, int32_t& width, int32_t& height) {
    int w = 0, h = 0;
    std::string utf8 = utf8FromWindows1252(text);
    // Text that cannot be measured counts as 0 by 0, so both outputs are set either way.
    if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) w = h = 0;
    width = w;
    height = h;
}

#else

std::unique_ptr<CaptionFont> CaptionFont::open(int, std::string& error) {
    error = "this tilbex was built without SDL_ttf: the captions are left out (Debian: libsdl2-ttf-dev)";
    return nullptr;
}

CaptionFont::~CaptionFont() = default;
// open() makes no object in this build, but the declared methods still need bodies to link.
void CaptionFont::write(WindowImage&, const char*, int32_t, int32_t, uint32_t) {}
void CaptionFont::measure(const char*, int32_t& width, int32_t& height) { width = height = 0; }

#endif
