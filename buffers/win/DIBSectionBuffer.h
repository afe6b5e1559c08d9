#pragma once
#include <windows.h>

#include "buffers/Buffer.h"

// A GDI DIB section selected into a memory device context, shown with BitBlt.
// The buffer of the GDI presentation, the hover preview and the editor's preview.
class DIBSectionBuffer : public Buffer {
public:
    // `dc` is a device context of the window that will show the buffer (the
    // caller releases it after construction); `placement` is where the buffer
    // lies in that window's client area.
    DIBSectionBuffer(HDC dc, const Rect& placement);
    ~DIBSectionBuffer() override;
    DIBSectionBuffer(const DIBSectionBuffer&) = delete;
    DIBSectionBuffer& operator=(const DIBSectionBuffer&) = delete;

    void clear() override;
    void* getDC() override { return memoryDC; }
    void releaseDC(void*) override {}
    void lock(PixelLock& lock) override;
    void unlock(const PixelLock&) override {}
    // BitBlt of the clip rectangle into the target's device context.
    int present(const PaintTarget& target) override;
    Rect placement() const override { return placementRect; }
    bool clipRect(Rect& out) const override {
        out = clip;
        return true;
    }
    void setClipRect(const Rect& r) override { clip = clampClip(r, width, height); }
    Presentation presentation() const override { return Presentation::Gdi; }

private:
    HDC memoryDC = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousObject = nullptr;
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    Rect placementRect;
    Rect clip;
};
