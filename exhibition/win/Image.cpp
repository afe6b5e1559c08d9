#include "exhibition/win/Image.h"

namespace {

constexpr int kBaseDpi = 96;

// `source` (width x height) stretched into a new bitmap of the screen's kind.
// A keyed picture is stretched by whole pixels (COLORONCOLOR), so that its
// key colour stays exact and its outline keeps no fringe of mixed green; an
// opaque one is averaged (HALFTONE), which keeps the header's and the
// textures' gradients smooth. Both looked at under Wine at 120 and 144 dpi.
HBITMAP stretched(HBITMAP source, int width, int height, int toWidth, int toHeight, bool keyed) {
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    HBITMAP out = CreateCompatibleBitmap(screen, toWidth, toHeight);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    bool done = false;
    if (out && from && to) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, out);
        SetStretchBltMode(to, keyed ? COLORONCOLOR : HALFTONE);
        SetBrushOrgEx(to, 0, 0, nullptr);  // as HALFTONE asks after the mode is set
        done = StretchBlt(to, 0, 0, toWidth, toHeight, from, 0, 0, width, height, SRCCOPY) != FALSE;
        SelectObject(to, oldTo);
        SelectObject(from, oldFrom);
    }
    if (to) DeleteDC(to);
    if (from) DeleteDC(from);
    ReleaseDC(nullptr, screen);
    if (!done && out) {
        DeleteObject(out);
        out = nullptr;
    }
    return out;
}

}  // namespace

Image::Image(HINSTANCE module, int bitmapId, ImageDpi dpi) { load(module, bitmapId, false, 0, dpi.value); }

Image::Image(HINSTANCE module, int bitmapId, COLORREF keyColour, ImageDpi dpi) : transparent(true) {
    load(module, bitmapId, true, keyColour, dpi.value);
}

void Image::load(HINSTANCE module, int bitmapId, bool masked, COLORREF keyColour, int dpi) {
    bitmap = static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap) return;
    BITMAP info = {};
    if (!GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight == 0) return;
    int width = info.bmWidth;
    int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    if (dpi > 0 && dpi != kBaseDpi) {
        const int toWidth = MulDiv(width, dpi, kBaseDpi);
        const int toHeight = MulDiv(height, dpi, kBaseDpi);
        // A picture that cannot be stretched is shown at its own size.
        if (toWidth > 0 && toHeight > 0 && (toWidth != width || toHeight != height)) {
            if (HBITMAP grown = stretched(bitmap, width, height, toWidth, toHeight, masked)) {
                DeleteObject(bitmap);
                bitmap = grown;
                width = toWidth;
                height = toHeight;
            }
        }
    }
    HIMAGELIST made = ImageList_Create(width, height, ILC_COLOR32 | (masked ? ILC_MASK : 0), 1, 0);
    if (!made) return;
    int index = masked ? ImageList_AddMasked(made, bitmap, keyColour) : ImageList_Add(made, bitmap, nullptr);
    if (index < 0) {
        ImageList_Destroy(made);
        return;
    }
    list = made;
    imageWidth = width;
    imageHeight = height;
}

Image::~Image() {
    if (list) ImageList_Destroy(list);
    if (bitmap) DeleteObject(bitmap);
}

void Image::draw(HDC dc, int x, int y) const {
    if (list) ImageList_Draw(list, 0, dc, x, y, transparent ? ILD_TRANSPARENT : ILD_NORMAL);
}
