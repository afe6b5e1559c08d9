#pragma once
#include <cstdint>

// A picture-frame style: nine opaque pictures, the edges and corners of the
// frame around the canvas and the tile of the wall it hangs on. Each corner
// is as wide as the vertical edge and as high as the horizontal edge it
// joins, so the frame's outer rectangle is the canvas grown by the left
// edge's width, the top edge's height, the right edge's width and the bottom
// edge's height.
struct FrameStyle {
    enum Piece {
        LeftEdge,
        RightEdge,
        TopEdge,
        BottomEdge,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
        Wall,
        kPieces
    };

    struct Picture {
        uint32_t bitmapId;
        int32_t width;   // the size the picture is drawn at
        int32_t height;
    };

    static constexpr int kStyles = 3;

    Picture pieces[kPieces];

    // Style 0: a wooden frame on a dark red wall; 1: an ornate gold frame on
    // a dark olive wall; 2: a dark bronze frame on a dark green wall.
    static const FrameStyle& style(int index);
    // The style of a passport's `frame` number: 1 or less gives 0, 2 gives 1,
    // 3 or more gives 2.
    static int forFrame(int32_t frame);
};
