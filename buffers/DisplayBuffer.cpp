/*
 * Holds a rectangle of 32-bit pixels, in a zeroed block of its own or in memory lent by the
 * caller, and gives it out through lock and to a sink. When a constructor refuses the geometry or
 * gets no memory, the pointer stays null and the sizes stay 0, and lock, clear and pixel check for
 * that state. The clip rectangle starts as the whole buffer; it is only stored here, for the sink
 * to read.
 */
#include "buffers/DisplayBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Keeps the pixel memory of one buffer well inside a 32-bit address space.
constexpr uint64_t kMaxBytes = uint64_t(1) << 30;
}  // namespace

DisplayBuffer::DisplayBuffer(const Rect& placement, int32_t pitch) : placementRect_(placement) {
    // Subtracting in 64 bits keeps edges that lie far apart from overflowing.
    int64_t w = std::max<int64_t>(0, int64_t(placement.right) - placement.left);
    int64_t h = std::max<int64_t>(0, int64_t(placement.bottom) - placement.top);
    // Rows start on 4-byte boundaries, so painters can store whole pixel words.
    int64_t p = (std::max<int64_t>(w * 4, pitch) + 3) & ~int64_t(3);
    // For a width of 10 and an asked pitch of 42, p is 44 here.
    if (w > 0 && h > 0 && uint64_t(p) * uint64_t(h) <= kMaxBytes) {
        bits_ = LargeBlock(size_t(p * h), LargeBlock::Content::Zero);
    }
    if (bits_) {
        data_ = bits_.get();
        width_ = int32_t(w);
        height_ = int32_t(h);
        pitch_ = int32_t(p);
    }
    clip_ = Rect{0, 0, width_, height_};
}

DisplayBuffer::DisplayBuffer(const Rect& placement, uint8_t* bits, int32_t pitch) : placementRect_(placement) {
    int64_t w = std::max<int64_t>(0, int64_t(placement.right) - placement.left);
    int64_t h = std::max<int64_t>(0, int64_t(placement.bottom) - placement.top);
    // The pitch is taken as given or refused, not rounded, since the caller has already fixed
    // where the rows lie.
    if (bits && w > 0 && h > 0 && pitch >= w * 4 && pitch % 4 == 0 && uint64_t(pitch) * uint64_t(h) <= kMaxBytes) {
        data_ = bits;
        width_ = int32_t(w);
        height_ = int32_t(h);
        pitch_ = pitch;
        clear();
    }
    clip_ = Rect{0, 0, width_, height_};
}

DisplayBuffer::~DisplayBuffer() = default;

void DisplayBuffer::clear() {
    if (bits_) {
        std::memset(data_, 0, size_t(pitch_) * size_t(height_));
        return;
    }
    // Lent memory row by row: bytes beyond a row's pixels belong to someone else.
    for (int32_t y = 0; data_ && y < height_; ++y) std::memset(data_ + size_t(y) * size_t(pitch_), 0, size_t(width_) * 4);
}

void DisplayBuffer::lock(PixelLock& lock) {
    if (!data_) {
        lock = PixelLock{};
        return;
    }
    lock.bits = data_;
    lock.width = width_;
    lock.height = height_;
    lock.pitch = pitch_;
}

int DisplayBuffer::present(const PaintTarget& target) {
    return sink_ ? sink_->show(*this, target) : 1;
}

void DisplayBuffer::setClipRect(const Rect& r) { clip_ = clampClip(r, width_, height_); }

uint32_t DisplayBuffer::pixel(int32_t x, int32_t y) const {
    if (!data_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    uint32_t v;
    // Copying the bytes works whatever the alignment of lent memory.
    std::memcpy(&v, data_ + size_t(y) * pitch_ + size_t(x) * 4, 4);
    return v;
}
