#pragma once
#include <windows.h>
#include <ddraw.h>

#include "buffers/Buffer.h"

namespace DirectDraw {

// A DirectDraw offscreen surface of the buffer's size, copied onto the primary
// surface (the screen) at the window's position with BltFast. Surfaces that
// cannot be made leave a buffer without pixels that shows nothing; lost
// surfaces are not restored.
class Buffer : public ::Buffer {
public:
    Buffer(HWND window, const Rect& placement);
    ~Buffer() override;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void clear() override;
    void* getDC() override;
    void releaseDC(void* dc) override;
    void lock(PixelLock& lock) override;
    void unlock(const PixelLock& lock) override;
    // Copies the clip rectangle to the screen, cut at the right and bottom of
    // the window's client area; 0 without surfaces.
    int present(const PaintTarget& target) override;
    Rect placement() const override { return placementRect; }
    bool clipRect(Rect& out) const override {
        out = clip;
        return true;
    }
    void setClipRect(const Rect& r) override { clip = clampClip(r, width, height); }
    Presentation presentation() const override { return Presentation::DirectDraw; }

    bool hasSurfaces() const { return primary && offscreen; }

private:
    int32_t width = 0;
    int32_t height = 0;
    Rect placementRect;
    Rect clip;
    IDirectDraw* directDraw = nullptr;
    IDirectDrawSurface* offscreen = nullptr;
    IDirectDrawSurface* primary = nullptr;
};

}  // namespace DirectDraw
