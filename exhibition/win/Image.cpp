/*
 * Wraps a module bitmap in an image list holding a single picture, with a mask when a key colour
 * is given. Both constructors go through `load`, and `draw` does nothing unless that succeeded.
 */
#include "exhibition/win/Image.h"

Image::Image(HINSTANCE module, int bitmapId) { load(module, bitmapId, false, 0); }

Image::Image(HINSTANCE module, int bitmapId, COLORREF keyColour) : transparent(true) {
    load(module, bitmapId, true, keyColour);
}

void Image::load(HINSTANCE module, int bitmapId, bool masked, COLORREF keyColour) {
    bitmap = static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap) return;
    BITMAP info = {};
    if (!GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight == 0) return;
    int width = info.bmWidth;
    // A bitmap's height can be negative to mark its row order, so the sign is dropped.
    int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    HIMAGELIST made = ImageList_Create(width, height, ILC_COLOR32 | (masked ? ILC_MASK : 0), 1, 0);
    if (!made) return;
    int index = masked ? ImageList_AddMasked(made, bitmap, keyColour) : ImageList_Add(made, bitmap, nullptr);
    // The list is not yet a member here, so the destructor would not free it.
    if (index < 0) {
        ImageList_Destroy(made);
        return;
    }
    // List and size are set together at the end, so an earlier failure leaves size 0; a bitmap
    // already loaded is still freed by the destructor.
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
