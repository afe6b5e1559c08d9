#pragma once
#include <cstdint>

// Sizes and places of the configuration interface's windows, in pixels.
struct Extent {
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const Extent& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Extent& o) const { return !(*this == o); }
};

// A window's place: its top-left corner and its size.
struct Box {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    int32_t right() const { return x + width; }
    int32_t bottom() const { return y + height; }
    Extent extent() const { return Extent{width, height}; }
    bool operator==(const Box& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Box& o) const { return !(*this == o); }
};
