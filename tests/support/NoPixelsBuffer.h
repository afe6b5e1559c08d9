#pragma once
#include "buffers/Buffer.h"

// A display buffer whose pixels failed to be made: every lock gives no pixels.
class NoPixelsBuffer : public Buffer {
public:
    void clear() override {}
    void* getDC() override { return nullptr; }
    void releaseDC(void*) override {}
    void lock(PixelLock& l) override { l = PixelLock{}; }
    void unlock(const PixelLock&) override {}
    int present(const PaintTarget&) override { return 0; }
    Rect placement() const override { return Rect{0, 0, 10, 10}; }
    bool clipRect(Rect&) const override { return false; }
    void setClipRect(const Rect&) override {}
};
