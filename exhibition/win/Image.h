#pragma once
#include <windows.h>
#include <commctrl.h>

// The dots per inch an image is shown for. The module's bitmaps are drawn
// for 96; at another dpi an image is stretched once, when it is made, to
// dpi / 96 of its size, rounded as MulDiv rounds.
struct ImageDpi {
    int value = 96;
};

// A bitmap resource of the module in a one-image image list. A bitmap that
// cannot be loaded gives an image of size 0 that draws nothing.
class Image {
public:
    // The bitmap as it is, without mask.
    explicit Image(HINSTANCE module, int bitmapId, ImageDpi dpi = {});
    // Every pixel of `keyColour` becomes transparent.
    Image(HINSTANCE module, int bitmapId, COLORREF keyColour, ImageDpi dpi = {});
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual int width() const { return imageWidth; }
    virtual int height() const { return imageHeight; }
    // Puts the image with its top-left corner at (x, y).
    void draw(HDC dc, int x, int y) const;
    bool isLoaded() const { return list != nullptr; }
    bool isTransparent() const { return transparent; }

private:
    void load(HINSTANCE module, int bitmapId, bool masked, COLORREF keyColour, int dpi);

    HBITMAP bitmap = nullptr;
    HIMAGELIST list = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
    bool transparent = false;
};
