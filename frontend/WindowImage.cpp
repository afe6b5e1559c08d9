/*
 * Draws into a block of 32-bit pixels, its own or lent, and keeps one rectangle around what
 * changed since it was last taken. `resize` and `lend` set memory, size and stride together and
 * mark the whole image. `fill`, `copy` and `blend` clip first, write through `row`, which checks
 * nothing, and then mark the clipped area. No call takes a lock, so drawing and `takeChanged` from
 * different threads need an order kept by the caller.
 */
#include "frontend/WindowImage.h"

#include <algorithm>
#include <cstring>

void WindowImage::resize(int32_t width, int32_t height) {
    width_ = std::max<int32_t>(0, width);
    height_ = std::max<int32_t>(0, height);
    stride_ = width_;
    own_.assign(size_t(width_) * size_t(height_), 0u);
    // An image without pixels has a null pointer. Its bounds are empty, so each drawing call
    // returns before it reaches `row`.
    data_ = own_.empty() ? nullptr : own_.data();
    // Dropped first, since `markChanged` would join the new area to a rectangle measured in the
    // old size.
    changed_ = Rect{};
    markChanged(bounds());
}

void WindowImage::lend(uint32_t* pixels, int32_t width, int32_t height, int32_t stride, bool black) {
    // A stride below the width would make rows overlap. Such a request falls back to own memory of
    // the asked size.
    if (!pixels || width <= 0 || height <= 0 || stride < width) {
        resize(width, height);
        return;
    }
    // Swapping with an empty vector gives the memory back; `clear` would keep its capacity.
    std::vector<uint32_t>().swap(own_);
    width_ = width;
    height_ = height;
    stride_ = stride;
    data_ = pixels;
    if (!black)
        for (int32_t y = 0; y < height_; ++y) std::fill(row(y), row(y) + width_, 0u);
    changed_ = Rect{};
    markChanged(bounds());
}

uint32_t WindowImage::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return data_[size_t(y) * size_t(stride_) + size_t(x)];
}

Rect WindowImage::intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return isEmpty(r) ? Rect{} : r;
}

void WindowImage::markChanged(const Rect& area) {
    Rect r = intersect(area, bounds());
    if (isEmpty(r)) return;
    if (isEmpty(changed_)) {
        changed_ = r;
        return;
    }
    // One bounding box, not a list: single pixels changed at (0, 0) and (99, 99) give (0, 0, 100,
    // 100), 10000 pixels to show.
    changed_ = Rect{std::min(changed_.left, r.left), std::min(changed_.top, r.top), std::max(changed_.right, r.right),
                    std::max(changed_.bottom, r.bottom)};
}

Rect WindowImage::takeChanged() {
    Rect r = changed_;
    changed_ = Rect{};
    return r;
}

void WindowImage::fill(const Rect& area, uint32_t colour) {
    Rect r = intersect(area, bounds());
    if (isEmpty(r)) return;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        std::fill(row(y) + r.left, row(y) + r.right, colour);
    }
    markChanged(r);
}

void WindowImage::copy(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch, int32_t x, int32_t y,
                       const Rect& clip, bool keyed, uint32_t keyColour) {
    if (!bits || width <= 0 || height <= 0) return;
    // Work in 64 bits: a picture far off the window must not wrap around.
    int64_t left = std::max<int64_t>({int64_t(x), clip.left, 0});
    int64_t top = std::max<int64_t>({int64_t(y), clip.top, 0});
    int64_t right = std::min<int64_t>({int64_t(x) + width, clip.right, width_});
    int64_t bottom = std::min<int64_t>({int64_t(y) + height, clip.bottom, height_});
    if (right <= left || bottom <= top) return;
    for (int64_t ty = top; ty < bottom; ++ty) {
        // `left` and `top` are never less than `x` and `y`, so both offsets are zero or more. With
        // x = -5 and left = 0 the row is read from its sixth pixel, byte 20.
        const uint8_t* src = bits + size_t(ty - y) * size_t(pitch) + size_t(left - x) * 4;
        uint32_t* dst = row(int32_t(ty)) + left;
        // A canvas that lives in the image is already in place.
        if (static_cast<const void*>(dst) == static_cast<const void*>(src) && !keyed) continue;
        size_t count = size_t(right - left);
        if (!keyed) {
            std::memcpy(dst, src, count * 4);
            continue;
        }
        for (size_t i = 0; i < count; ++i) {
            uint32_t v;
            // `bits` may have any alignment, so the word is copied out, not read through a cast
            // pointer.
            std::memcpy(&v, src + i * 4, 4);
            // The top byte of the picture is ignored in the comparison, so `keyColour` must have a
            // zero top byte to match at all.
            if ((v & 0xFFFFFFu) != keyColour) dst[i] = v;
        }
    }
    // Reached also when the rows were already in place: the canvas drew there without marking
    // anything, and this makes the window show it.
    markChanged(Rect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
}

void WindowImage::blend(const uint8_t* coverage, int32_t width, int32_t height, int32_t pitch, int32_t x, int32_t y,
                        const Rect& clip, uint32_t colour) {
    if (!coverage || width <= 0 || height <= 0) return;
    int64_t left = std::max<int64_t>({int64_t(x), clip.left, 0});
    int64_t top = std::max<int64_t>({int64_t(y), clip.top, 0});
    int64_t right = std::min<int64_t>({int64_t(x) + width, clip.right, width_});
    int64_t bottom = std::min<int64_t>({int64_t(y) + height, clip.bottom, height_});
    if (right <= left || bottom <= top) return;
    const uint32_t cr = (colour >> 16) & 0xFF, cg = (colour >> 8) & 0xFF, cb = colour & 0xFF;
    for (int64_t ty = top; ty < bottom; ++ty) {
        const uint8_t* a = coverage + size_t(ty - y) * size_t(pitch) + size_t(left - x);
        uint32_t* dst = row(int32_t(ty)) + left;
        for (int64_t i = 0; i < right - left; ++i) {
            uint32_t alpha = a[i];
            if (alpha == 0) continue;
            uint32_t d = dst[i];
            uint32_t r = ((d >> 16) & 0xFF) * (255 - alpha) + cr * alpha;
            uint32_t g = ((d >> 8) & 0xFF) * (255 - alpha) + cg * alpha;
            uint32_t b = (d & 0xFF) * (255 - alpha) + cb * alpha;
            // Adding 127 rounds to the nearest value. 100 under 200 at alpha 128 is 100 * 127 +
            // 200 * 128 = 38300, which gives 150. Alpha 255 gives exactly `colour`, and the top
            // byte becomes 0.
            dst[i] = ((r + 127) / 255) << 16 | ((g + 127) / 255) << 8 | ((b + 127) / 255);
        }
    }
    markChanged(Rect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
}
