#pragma once
#include "buffers/PixelLock.h"
#include "buffers/Rect.h"

// What `present` is given: the device context of the window paint and the
// window itself. Opaque handles here, so the portable core stays free of the
// window system; the Windows buffers cast them back to HDC and HWND.
struct PaintTarget {
    void* dc = nullptr;
    void* window = nullptr;
};

// How a buffer is shown, which decides the pattern variant compiled for it.
enum class Presentation {
    None,        // no display buffer (a MemoryBuffer): no pattern is made for it
    Gdi,         // a blit of a pixel surface (DIB section, the portable display buffer)
    DirectDraw,  // a DirectDraw offscreen surface copied every frame
};

// A rectangle of 32-bit pixels that painters draw into and that is shown in a window.
class Buffer {
public:
    virtual ~Buffer() = default;
    virtual void clear() = 0;
    virtual void* getDC() = 0;
    virtual void releaseDC(void* dc) = 0;
    virtual void lock(PixelLock& lock) = 0;
    virtual void unlock(const PixelLock& lock) = 0;
    virtual int present(const PaintTarget& target) = 0;
    virtual Rect placement() const = 0;
    // Answers false when the kind has no clip rectangle.
    virtual bool clipRect(Rect& out) const = 0;
    virtual void setClipRect(const Rect& r) = 0;
    // The run-time kind test that chooses a pattern variant.
    virtual Presentation presentation() const { return Presentation::None; }
};

// Locks a buffer for the lifetime of the scope.
class ScopedLock {
public:
    explicit ScopedLock(Buffer& buffer) : buffer_(buffer) { buffer_.lock(lock_); }
    ~ScopedLock() { buffer_.unlock(lock_); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    const PixelLock& pixels() const { return lock_; }

private:
    Buffer& buffer_;
    PixelLock lock_;
};
