#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "buffers/Rect.h"

// The picture of a window's client area in memory, in the engine's pixel
// format (0x00RRGGBB words, rows top to bottom, `stride` words apart). It
// owns its pixels, or uses memory lent to it (the memory the display reads
// the window from), which must outlive it or the next resize or lend. The
// show draws into it; the window shows the parts that changed since it last
// looked (`takeChanged`). Every drawing operation clips to the image.
class WindowImage {
public:
    // A new size; the content becomes black and all of it counts as changed.
    void resize(int32_t width, int32_t height);
    // The same, in `pixels` (rows `stride` words apart) instead of its own
    // memory. Memory known to hold zeros already (a new shared-memory
    // segment) is `black` and is not written again: at 1920 x 1080 that is
    // 8 MB, and 2-3 ms of a show's start.
    void lend(uint32_t* pixels, int32_t width, int32_t height, int32_t stride, bool black = false);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Words from the start of one row to the start of the next.
    int32_t stride() const { return stride_; }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }
    const uint32_t* pixels() const { return data_; }
    // Where the pixels can be drawn directly (a canvas that lives in the image).
    uint32_t* pixels() { return data_; }
    uint32_t pixel(int32_t x, int32_t y) const;

    void fill(const Rect& area, uint32_t colour);
    // Copies `width` x `height` pixels whose rows start `pitch` bytes apart,
    // with their top-left corner at (x, y), only inside `clip`. With `keyed`
    // the pixels of `keyColour` are left out.
    void copy(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch, int32_t x, int32_t y,
              const Rect& clip, bool keyed = false, uint32_t keyColour = 0);
    // Lays `colour` over the image through a coverage mask of `width` x
    // `height` bytes (0 nothing, 255 all colour), rows `pitch` bytes apart.
    void blend(const uint8_t* coverage, int32_t width, int32_t height, int32_t pitch, int32_t x, int32_t y,
               const Rect& clip, uint32_t colour);

    // The smallest rectangle holding every change since the last call, then
    // forgets it; empty (0, 0, 0, 0) when nothing changed.
    Rect takeChanged();
    void markChanged(const Rect& area);

    // The part of `a` inside `b`; empty rectangles come out as (0, 0, 0, 0).
    static Rect intersect(const Rect& a, const Rect& b);
    static bool isEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

private:
    uint32_t* row(int32_t y) { return data_ + size_t(y) * size_t(stride_); }

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t stride_ = 0;
    std::vector<uint32_t> own_;
    uint32_t* data_ = nullptr;
    Rect changed_;
};
