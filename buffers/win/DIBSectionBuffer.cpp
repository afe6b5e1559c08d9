/*
 * Keeps a bitmap whose pixels can be reached through a memory device context and directly through
 * a pointer. Construction either obtains bitmap, context and pointer together or leaves all three
 * null with zero sizes, so the other methods need to test just one of them. GDI batches its
 * drawing calls, which is why clear() and lock() flush before the memory is touched.
 */
#include "buffers/win/DIBSectionBuffer.h"

#include <algorithm>
#include <cstring>

DIBSectionBuffer::DIBSectionBuffer(HDC dc, const Rect& placement)
    : width(std::max(0, placement.right - placement.left)),
      height(std::max(0, placement.bottom - placement.top)),
      pitch(width * 4),
      placementRect(placement) {
    clip = Rect{0, 0, width, height};

    // A top-down 32-bit bitmap: row 0 is the top row, at the lowest address.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // GDI takes a negative height as top-down; a positive one would put the bottom row first in
    // memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    bitmap = (width > 0 && height > 0) ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0)
                                        : nullptr;
    if (!bitmap || !pixels) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
        width = height = pitch = 0;
        return;
    }
    memoryDC = CreateCompatibleDC(dc);
    if (!memoryDC) {
        DeleteObject(bitmap);
        bitmap = nullptr;
        width = height = pitch = 0;
        return;
    }
    bits = static_cast<uint8_t*>(pixels);
    // The object selected before is kept because the destructor has to put it back.
    previousObject = SelectObject(memoryDC, bitmap);
    std::memset(bits, 0, static_cast<size_t>(pitch) * static_cast<size_t>(height));
}

DIBSectionBuffer::~DIBSectionBuffer() {
    // A bitmap still selected into a device context cannot be deleted, so the old object goes back
    // first, then the context goes, then the bitmap.
    if (memoryDC && previousObject) SelectObject(memoryDC, previousObject);
    if (memoryDC) DeleteDC(memoryDC);
    if (bitmap) DeleteObject(bitmap);
}

void DIBSectionBuffer::clear() {
    if (bits) {
        GdiFlush();
        std::memset(bits, 0, static_cast<size_t>(pitch) * static_cast<size_t>(height));
    }
}

void DIBSectionBuffer::lock(PixelLock& lock) {
    if (!bits) {
        lock = PixelLock{};
        return;
    }
    // GDI may still be drawing into the section through the memory DC.
    GdiFlush();
    lock.bits = bits;
    lock.width = width;
    lock.height = height;
    lock.pitch = pitch;
}

int DIBSectionBuffer::present(const PaintTarget& target) {
    if (!memoryDC || !target.dc) return 0;
    // The clip is in buffer coordinates and the placement is added for the destination only:
    // placement left 10 and clip left 5 copy from column 5 to client column 15.
    return BitBlt(static_cast<HDC>(target.dc), placementRect.left + clip.left, placementRect.top + clip.top,
                  clip.right - clip.left, clip.bottom - clip.top, memoryDC, clip.left, clip.top, SRCCOPY);
}
