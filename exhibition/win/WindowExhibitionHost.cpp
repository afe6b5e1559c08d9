/*
 * Carries out the exhibition's drawing and measuring with GDI. The drawing methods take their
 * device context from the paint target, return early when it is null, and restore any clip, font
 * or colour they set, so one call does not affect the next. DIB section buffers and text
 * measurement borrow the window's own context instead and release it before returning. Pictures
 * come from one cache, filled on first use.
 */
#include "exhibition/win/WindowExhibitionHost.h"

#include <map>
#include <memory>

#include "buffers/win/DIBSectionBuffer.h"
#include "buffers/win/DirectDrawBuffer.h"
#include "buffers/win/DirectDrawLoader.h"
#include "exhibition/BitmapIds.h"
#include "exhibition/win/Bitmap.h"
#include "exhibition/win/Image.h"

namespace {

// The show's pictures, each loaded from the module the first time it is
// asked for and kept for the rest of the process.
const Image& picture(HINSTANCE module, uint32_t bitmapId) {
    // Keyed by the bitmap number alone: the module of the first request for a number decides the
    // picture that later requests get.
    static std::map<uint32_t, std::unique_ptr<Image>> loaded;
    std::unique_ptr<Image>& image = loaded[bitmapId];
    // The test is on the pointer, not on isLoaded, so an Image that failed to load stays cached
    // and is not tried again.
    if (!image) {
        const int id = static_cast<int>(bitmapId);
        // The logo alone is given a key colour. The shifts take it apart as 0xRRGGBB, because a
        // COLORREF holds red in its low byte: 0x112233 becomes 0x332211.
        if (bitmapId == kLogoBitmap)
            image.reset(new Image(module, id, RGB(kKeyColour >> 16 & 0xFF, kKeyColour >> 8 & 0xFF, kKeyColour & 0xFF)));
        else
            image.reset(new Image(module, id));
    }
    return *image;
}

HDC dcOf(const PaintTarget& target) { return static_cast<HDC>(target.dc); }

}  // namespace

Rect WindowExhibitionHost::clientRect() const {
    // Zeroed first, so a failed GetClientRect gives an empty rectangle.
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    return Rect{0, 0, client.right - client.left, client.bottom - client.top};
}

std::unique_ptr<Buffer> WindowExhibitionHost::createBuffer(const Rect& placement, bool directX) {
    // Availability is not checked here; that decision belongs to the caller.
    if (directX) return std::unique_ptr<Buffer>(new DirectDraw::Buffer(window, placement));
    HDC dc = GetDC(window);
    std::unique_ptr<Buffer> buffer(new DIBSectionBuffer(dc, placement));
    ReleaseDC(window, dc);
    return buffer;
}

bool WindowExhibitionHost::isDirectDrawAvailable() { return DirectDrawLoader::instance().isAvailable(); }

uint64_t WindowExhibitionHost::currentFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. A high
    // half of 1 and a low half of 5 give 4294967301.
    return static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

void WindowExhibitionHost::imageSize(uint32_t bitmapId, int32_t& width, int32_t& height) {
    const Image& image = picture(module, bitmapId);
    width = image.width();
    height = image.height();
}

void WindowExhibitionHost::drawImage(const PaintTarget& target, uint32_t bitmapId, int32_t x, int32_t y,
                                     const Rect* clip) {
    HDC dc = dcOf(target);
    const Image& image = picture(module, bitmapId);
    if (!dc || !image.isLoaded()) return;
    int saved = SaveDC(dc);
    // This narrows the clip already in force, such as the update region of BeginPaint, rather than
    // replacing it.
    if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    image.draw(dc, x, y);
    RestoreDC(dc, saved);
}

void WindowExhibitionHost::tileImage(const PaintTarget& target, uint32_t bitmapId, const Rect& area,
                                     const Rect* exclude) {
    HDC dc = dcOf(target);
    const Image& image = picture(module, bitmapId);
    const int width = image.width();
    const int height = image.height();
    // A zero width or height would keep the loops below from ever advancing.
    if (!dc || width <= 0 || height <= 0 || area.right <= area.left || area.bottom <= area.top) return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    // Tiles may cross the excluded rectangle; the clip keeps its pixels as they are.
    if (exclude) ExcludeClipRect(dc, exclude->left, exclude->top, exclude->right, exclude->bottom);
    // The picture is drawn once, then copied tile by tile.
    Bitmap tile(dc, width, height);
    if (tile.dc()) {
        image.draw(tile.dc(), 0, 0);
        // Tiles start at the area's top left corner, and the clip cuts those that reach past its
        // edges. An area 250 pixels wide with a 100-pixel picture gets three columns, the last
        // showing 50 pixels.
        for (int y = area.top; y < area.bottom; y += height)
            for (int x = area.left; x < area.right; x += width) BitBlt(dc, x, y, width, height, tile.dc(), 0, 0, SRCCOPY);
    }
    RestoreDC(dc, saved);
}

void WindowExhibitionHost::fillRect(const PaintTarget& target, const Rect& area, uint32_t colour) {
    HDC dc = dcOf(target);
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(RGB(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF));
    if (!brush) return;
    RECT r = {area.left, area.top, area.right, area.bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void WindowExhibitionHost::drawText(const PaintTarget& target, const char* text, int32_t x, int32_t y) {
    HDC dc = dcOf(target);
    if (!dc || !text || !*text) return;
    int saved = SaveDC(dc);
    // A stock font must not be deleted; RestoreDC puts the previous one back.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, text, lstrlenA(text));
    RestoreDC(dc, saved);
}

void WindowExhibitionHost::measureText(const char* text, int32_t& width, int32_t& height) {
    width = height = 0;
    HDC dc = GetDC(window);
    if (!dc) return;
    // This has to be the font drawText uses, or the measured width would not match the drawn text.
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics;
    // The height comes from the font, so a null or empty text still measures one line high, with
    // width 0.
    if (GetTextMetricsA(dc, &metrics)) height = metrics.tmHeight;
    SIZE size;
    if (text && *text && GetTextExtentPoint32A(dc, text, lstrlenA(text), &size)) width = size.cx;
    SelectObject(dc, font);
    ReleaseDC(window, dc);
}
