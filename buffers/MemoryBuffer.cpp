/*
 * Mirrors another buffer in memory of its own, so that drawing stays apart from the parent until a
 * whole frame is copied back. The constructor locks the parent to take its size and pitch, which
 * stay fixed from then on. Later transfers in both directions run through copy, which locks the
 * parent anew and moves nothing when its geometry no longer matches. A parent without pixels, or a
 * failed allocation, leaves a mirror whose lock gives sizes of 0.
 */
#include "buffers/MemoryBuffer.h"

#include <cstring>
#include <new>

MemoryBuffer::MemoryBuffer(Buffer& parent, bool copyPixels) : parent_(parent) {
    PixelLock p;
    parent_.lock(p);
    if (p.bits && p.width > 0 && p.height > 0 && p.pitch >= p.width * 4) {
        width_ = p.width;
        height_ = p.height;
        pitch_ = p.pitch;
    }
    // A parent 10 pixels wide and 5 high with a pitch of 48 gives 240 bytes in all, 40 in a row
    // and a gap of 8.
    totalBytes_ = static_cast<uint32_t>(pitch_) * static_cast<uint32_t>(height_);
    rowBytes_ = static_cast<uint32_t>(width_) * 4u;
    rowGap_ = pitch_ - width_ * 4;
    placementRect_ = Rect{0, 0, width_, height_};
    // Copied pixels overwrite the memory; otherwise it starts black, as a
    // fresh allocation happened to be.
    bits_ = LargeBlock(totalBytes_ ? totalBytes_ : 1, copyPixels && rowGap_ == 0 ? LargeBlock::Content::Any
                                                                                  : LargeBlock::Content::Zero);
    // At least one byte is asked for above, so a null block means that memory ran out, not that
    // the parent is empty.
    if (!bits_) {
        // Out of memory: behave as a buffer without pixels.
        width_ = height_ = pitch_ = 0;
        totalBytes_ = rowBytes_ = 0;
        rowGap_ = 0;
        placementRect_ = Rect{};
    } else if (copyPixels && totalBytes_) {
        if (rowGap_ == 0) {
            std::memcpy(bits_.get(), p.bits, totalBytes_);
        } else {
            for (int32_t y = 0; y < height_; ++y)
                std::memcpy(bits_.get() + size_t(y) * pitch_, p.bits + size_t(y) * pitch_, rowBytes_);
        }
    }
    parent_.unlock(p);
}

MemoryBuffer::~MemoryBuffer() = default;

void MemoryBuffer::clear() {
    if (bits_ && totalBytes_) std::memset(bits_.get(), 0, totalBytes_);
}

void MemoryBuffer::lock(PixelLock& lock) {
    if (!bits_ || totalBytes_ == 0) {
        // A zero-sized mirror still hands out a pointer: painters see no rows.
        lock.bits = bits_.get();
        lock.width = lock.height = lock.pitch = 0;
        return;
    }
    lock.bits = bits_.get();
    lock.width = width_;
    lock.height = height_;
    lock.pitch = pitch_;
}

void MemoryBuffer::copy(Direction direction) {
    PixelLock p;
    parent_.lock(p);
    // The parent must still have the geometry this mirror was made for.
    if (p.bits && totalBytes_ && p.width == width_ && p.height == height_ && p.pitch == pitch_) {
        uint8_t* own = bits_.get();
        uint8_t* src = direction == Direction::FromParent ? p.bits : own;
        uint8_t* dst = direction == Direction::FromParent ? own : p.bits;
        if (rowGap_ == 0) {
            std::memcpy(dst, src, totalBytes_);
        } else {
            // Going row by row leaves the destination's bytes between the rows as they were.
            for (int32_t y = 0; y < height_; ++y) {
                std::memcpy(dst, src, rowBytes_);
                src += pitch_;
                dst += pitch_;
            }
        }
    }
    parent_.unlock(p);
}

void MemoryBuffer::pull() { copy(Direction::FromParent); }

int MemoryBuffer::present(const PaintTarget&) {
    copy(Direction::ToParent);
    return 1;
}
