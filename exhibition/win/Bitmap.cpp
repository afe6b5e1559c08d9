/*
 * Pairs a bitmap with a memory context that has it selected; the size is set only once both exist,
 * so a failed construction leaves size 0 and nothing to release.
 */
#include "exhibition/win/Bitmap.h"

Bitmap::Bitmap(HDC compatibleWith, int width, int height) {
    if (width <= 0 || height <= 0) return;
    bitmap = CreateCompatibleBitmap(compatibleWith, width, height);
    if (!bitmap) return;
    memoryDC = CreateCompatibleDC(compatibleWith);
    if (!memoryDC) {
        DeleteObject(bitmap);
        bitmap = nullptr;
        return;
    }
    previousObject = SelectObject(memoryDC, bitmap);
    bitmapWidth = width;
    bitmapHeight = height;
}

Bitmap::~Bitmap() {
    // GDI does not delete a bitmap while it is selected in a context, so the old object goes back
    // first.
    if (memoryDC && previousObject) SelectObject(memoryDC, previousObject);
    if (memoryDC) DeleteDC(memoryDC);
    if (bitmap) DeleteObject(bitmap);
}
