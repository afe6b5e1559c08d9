#pragma once
#include <cstdint>

// A rectangle with the layout of the Win32 RECT: right and bottom are exclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// The clip rule of the window-backed buffers: every edge is kept inside
// (0, 0, width, height) and right/bottom never come before left/top.
Rect clampClip(const Rect& r, int32_t width, int32_t height);
