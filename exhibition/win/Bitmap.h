#pragma once
#include <windows.h>

// An off-screen bitmap compatible with a device context, with its own memory
// device context that has the bitmap selected. Without GDI resources it has
// no context and size 0.
class Bitmap {
public:
    Bitmap(HDC compatibleWith, int width, int height);
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return bitmapWidth; }
    int height() const { return bitmapHeight; }
    HDC dc() const { return memoryDC; }

private:
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    HDC memoryDC = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousObject = nullptr;
};
