#pragma once
#include <cstdint>
#include <memory>

#include "buffers/Buffer.h"
#include "buffers/LargeBlock.h"

// The portable display buffer: owns its pixels, has a placement in its window
// and a clip rectangle like the window-backed kinds, and is shown through a
// sink that the platform hands in (the Linux viewer's window, a PNG writer).
// It is presented like a DIB section, so it gets the GDI pattern variant.
class DisplayBuffer : public Buffer {
public:
    // Receives the clip rectangle of the buffer when it is presented.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual int show(const DisplayBuffer& buffer, const PaintTarget& target) = 0;
    };

    // Negative sizes of the placement give 0. `pitch` below width * 4 is raised
    // to it and rounded up to a multiple of 4; a wider pitch leaves bytes at the end of each row that no painter touches.
    explicit DisplayBuffer(const Rect& placement, int32_t pitch = 0);
    // Pixels in memory lent by the caller (rows `pitch` bytes apart, at least
    // width * 4), which must outlive the buffer: a canvas drawn where the
    // window's picture already is. No memory given gives no pixels.
    DisplayBuffer(const Rect& placement, uint8_t* bits, int32_t pitch);
    ~DisplayBuffer() override;
    DisplayBuffer(const DisplayBuffer&) = delete;
    DisplayBuffer& operator=(const DisplayBuffer&) = delete;

    void clear() override;
    void* getDC() override { return nullptr; }
    void releaseDC(void*) override {}
    void lock(PixelLock& lock) override;
    void unlock(const PixelLock&) override {}
    int present(const PaintTarget& target) override;
    Rect placement() const override { return placementRect_; }
    bool clipRect(Rect& out) const override {
        out = clip_;
        return true;
    }
    void setClipRect(const Rect& r) override;
    Presentation presentation() const override { return Presentation::Gdi; }

    void setSink(Sink* sink) { sink_ = sink; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t pitch() const { return pitch_; }
    const uint8_t* bits() const { return data_; }
    uint32_t pixel(int32_t x, int32_t y) const;
    const Rect& clip() const { return clip_; }

private:
    LargeBlock bits_;
    uint8_t* data_ = nullptr;  // bits_, or the lent memory
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;
    Rect placementRect_;
    Rect clip_;
    Sink* sink_ = nullptr;
};
