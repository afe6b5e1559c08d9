#pragma once
#include "buffers/Buffer.h"

// Stands for a canvas that is not yet on show, so that a painting can be
// compiled for it while another painting still draws into the buffer it
// will use (the same window memory, in the full-screen presentation), or
// before its own buffer exists. Compiling reads only the canvas's geometry
// and kind; the one write it makes, the clearing of the canvas, is kept
// back until the stand-in is attached to the real buffer, and from then on
// every call goes through to it.
class StandInBuffer : public Buffer {
public:
    // `placement` and `presentation` as the real buffer will have them, and
    // the size and pitch its lock will give (`bits` is not used).
    StandInBuffer(const Rect& placement, Presentation presentation, const PixelLock& geometry);

    // Goes through to `real` from now on, clearing it when compiling asked
    // for that; false, and nothing changes, when `real` differs in
    // placement, kind, size or pitch from what was compiled for.
    bool attach(Buffer& real);
    bool attached() const { return real_ != nullptr; }

    void clear() override;
    void* getDC() override { return real_ ? real_->getDC() : nullptr; }
    void releaseDC(void* dc) override {
        if (real_) real_->releaseDC(dc);
    }
    // Before attaching: the promised geometry over memory that must not be
    // written (nothing paints before the canvas is on show).
    void lock(PixelLock& lock) override;
    void unlock(const PixelLock& lock) override {
        if (real_) real_->unlock(lock);
    }
    int present(const PaintTarget& target) override { return real_ ? real_->present(target) : 0; }
    Rect placement() const override { return placement_; }
    bool clipRect(Rect& out) const override { return real_ ? real_->clipRect(out) : false; }
    void setClipRect(const Rect& r) override {
        if (real_) real_->setClipRect(r);
    }
    Presentation presentation() const override { return presentation_; }

private:
    Rect placement_;
    Presentation presentation_;
    PixelLock geometry_;
    Buffer* real_ = nullptr;
    bool clearPending_ = false;
};
