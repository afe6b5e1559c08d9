#pragma once
#include <windows.h>

#include <cstdint>

class Image;

// A picture-frame style: four edges, four corners and the wall tile, all
// opaque. The three styles are loaded from the module's bitmaps on first use
// and kept for the rest of the process.
struct FrameStyle {
    static constexpr int kCount = 3;

    Image* left = nullptr;
    Image* right = nullptr;
    Image* top = nullptr;
    Image* bottom = nullptr;
    Image* topLeft = nullptr;
    Image* topRight = nullptr;
    Image* bottomLeft = nullptr;
    Image* bottomRight = nullptr;
    Image* wall = nullptr;

    // Style 0, 1 or 2 (others are clamped), loaded from `module` the first time.
    static const FrameStyle& get(HINSTANCE module, int style);
    // The style of a passport's frame number: 1 or less gives 0, 2 gives 1, 3 or more gives 2.
    static int forFrame(int32_t frame);
};

// Draws `image` over the rectangle in tiles from its top-left corner, clipped to it.
void drawTiled(HDC dc, const Image& image, const RECT& area);
