/*
 * Clamps left and top first, because right and bottom are then held against them: left 20 with
 * right 5 gives right 20, an empty rectangle.
 */
#include "buffers/Rect.h"

#include <algorithm>

Rect clampClip(const Rect& r, int32_t width, int32_t height) {
    Rect c;
    c.left = std::min(std::max(r.left, 0), width);
    c.top = std::min(std::max(r.top, 0), height);
    c.right = std::min(std::max(r.right, c.left), width);
    c.bottom = std::min(std::max(r.bottom, c.top), height);
    return c;
}
