#pragma once
#include <cstdint>
#include <memory>

#include "buffers/Buffer.h"
#include "buffers/LargeBlock.h"

// Plain memory with the geometry of another buffer (its parent), with whole-frame
// copies from the parent (`pull`) and back (`present`). The parent must outlive it.
class MemoryBuffer : public Buffer {
public:
    MemoryBuffer(Buffer& parent, bool copyPixels);
    ~MemoryBuffer() override;
    MemoryBuffer(const MemoryBuffer&) = delete;
    MemoryBuffer& operator=(const MemoryBuffer&) = delete;

    void clear() override;
    void* getDC() override { return nullptr; }
    void releaseDC(void*) override {}
    void lock(PixelLock& lock) override;
    void unlock(const PixelLock&) override {}
    // Copies the own pixels into the parent; the target is ignored.
    int present(const PaintTarget& target) override;
    Rect placement() const override { return placementRect_; }
    bool clipRect(Rect&) const override { return false; }
    void setClipRect(const Rect&) override {}

    // Copies the parent's current pixels into the own memory.
    void pull();

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t pitch() const { return pitch_; }
    const uint8_t* bits() const { return bits_.get(); }

private:
    enum class Direction { FromParent, ToParent };
    void copy(Direction direction);

    LargeBlock bits_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;
    Rect placementRect_;
    Buffer& parent_;
    uint32_t totalBytes_ = 0;
    uint32_t rowBytes_ = 0;
    int32_t rowGap_ = 0;
};
