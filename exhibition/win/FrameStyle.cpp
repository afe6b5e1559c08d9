/*
 * Loads the pictures of all frame styles once and tiles a picture over a rectangle. `forFrame`
 * gives the index that `get` takes, and `get` hands out a shared style whose images stay valid for
 * the rest of the process.
 */
#include "exhibition/win/FrameStyle.h"

#include "exhibition/win/Bitmap.h"
#include "exhibition/win/Image.h"

namespace {

// Bitmap ids of each style's pieces: left, right, top, bottom edge, then the
// top-left, bottom-left, top-right and bottom-right corners, then the wall.
constexpr int kFirstBitmap[FrameStyle::kCount] = {8465, 8481, 8497};
// Each wall's id lies one below its style's first edge, outside the run that `load` counts
// through.
constexpr int kWallBitmap[FrameStyle::kCount] = {8464, 8480, 8496};

FrameStyle load(HINSTANCE module, int style) {
    // The eight frame pieces have consecutive ids: for style 1 the left edge is 8481 and the
    // top-right corner, at offset 6, is 8487.
    const int first = kFirstBitmap[style];
    FrameStyle s;
    s.left = new Image(module, first);
    s.right = new Image(module, first + 1);
    s.top = new Image(module, first + 2);
    s.bottom = new Image(module, first + 3);
    s.topLeft = new Image(module, first + 4);
    s.bottomLeft = new Image(module, first + 5);
    s.topRight = new Image(module, first + 6);
    s.bottomRight = new Image(module, first + 7);
    s.wall = new Image(module, kWallBitmap[style]);
    return s;
}

}  // namespace

const FrameStyle& FrameStyle::get(HINSTANCE module, int style) {
    // Kept until the process ends, like the images of any module resource.
    static const FrameStyle* styles = [module] {
        // This runs on the first call only, so that call's `module` supplies every style and later
        // values are ignored.
        auto* all = new FrameStyle[kCount];
        for (int i = 0; i < kCount; ++i) all[i] = load(module, i);
        return all;
    }();
    if (style < 0) style = 0;
    if (style >= kCount) style = kCount - 1;
    return styles[style];
}

int FrameStyle::forFrame(int32_t frame) {
    // Clamping before the subtraction keeps the result within 0 to 2 and the lowest integers from
    // overflowing.
    if (frame < 1) frame = 1;
    if (frame > 3) frame = 3;
    return frame - 1;
}

void drawTiled(HDC dc, const Image& image, const RECT& area) {
    const int width = image.width();
    const int height = image.height();
    // An empty picture would never advance the loops below.
    if (width <= 0 || height <= 0 || area.right <= area.left || area.bottom <= area.top) return;
    int saved = SaveDC(dc);
    // Tiles that overhang the right or bottom edge are cut here: a picture 150 wide over an area
    // 400 wide starts at 0, 150 and 300, and the last shows 100 columns.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    Bitmap tile(dc, width, height);
    if (tile.dc()) {
        // The image is drawn once into memory and then copied for each tile.
        image.draw(tile.dc(), 0, 0);
        for (int y = area.top; y < area.bottom; y += height)
            for (int x = area.left; x < area.right; x += width)
                BitBlt(dc, x, y, width, height, tile.dc(), 0, 0, SRCCOPY);
    }
    RestoreDC(dc, saved);
}
