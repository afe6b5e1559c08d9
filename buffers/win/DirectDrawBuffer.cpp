/*
 * Draws into an offscreen surface and copies it straight to the screen. The constructor makes the
 * DirectDraw object, the primary surface and the offscreen surface in that order and stops at the
 * first failure, leaving the later pointers null for the methods to test. Painters reach the
 * pixels between lock() and unlock(), or through a device context between getDC() and releaseDC().
 * present() then turns buffer coordinates into screen coordinates.
 */
#include "buffers/win/DirectDrawBuffer.h"

#include <algorithm>

#include "buffers/win/DirectDrawLoader.h"

namespace DirectDraw {

Buffer::Buffer(HWND window, const Rect& placement)
    : width(std::max(0, placement.right - placement.left)),
      height(std::max(0, placement.bottom - placement.top)),
      placementRect(placement) {
    clip = Rect{0, 0, width, height};
    if (FAILED(DirectDrawLoader::instance().createDirectDraw(&directDraw)) || !directDraw) {
        directDraw = nullptr;
        return;
    }
    // DirectDraw creates surfaces only after a cooperative level is set; DDSCL_NORMAL shares the
    // screen with other windows.
    if (FAILED(directDraw->SetCooperativeLevel(window, DDSCL_NORMAL))) return;

    DDSURFACEDESC primaryDesc = {};
    primaryDesc.dwSize = sizeof(primaryDesc);
    primaryDesc.dwFlags = DDSD_CAPS;
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(directDraw->CreateSurface(&primaryDesc, &primary, nullptr))) {
        primary = nullptr;
        return;
    }

    DDSURFACEDESC offscreenDesc = {};
    offscreenDesc.dwSize = sizeof(offscreenDesc);
    offscreenDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    offscreenDesc.dwHeight = static_cast<DWORD>(height);
    offscreenDesc.dwWidth = static_cast<DWORD>(width);
    offscreenDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    offscreenDesc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    offscreenDesc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    offscreenDesc.ddpfPixelFormat.dwRGBBitCount = 32;
    // These masks match the 0x00RRGGBB words of PixelLock, so painters write to the surface
    // without conversion.
    offscreenDesc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    offscreenDesc.ddpfPixelFormat.dwGBitMask = 0xFF00;
    offscreenDesc.ddpfPixelFormat.dwBBitMask = 0xFF;
    if (FAILED(directDraw->CreateSurface(&offscreenDesc, &offscreen, nullptr))) offscreen = nullptr;
}

Buffer::~Buffer() {
    // The surfaces go before the DirectDraw object that made them.
    if (offscreen) offscreen->Release();
    if (primary) primary->Release();
    if (directDraw) directDraw->Release();
}

void Buffer::clear() {
    if (!offscreen) return;
    DDBLTFX effects = {};
    effects.dwSize = sizeof(effects);
    effects.dwFillColor = 0;
    // Null rectangles select the whole surface, and the fill needs no lock.
    offscreen->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &effects);
}

void* Buffer::getDC() {
    if (!offscreen) return nullptr;
    HDC dc = nullptr;
    if (FAILED(offscreen->GetDC(&dc))) return nullptr;
    return dc;
}

void Buffer::releaseDC(void* dc) {
    if (offscreen) offscreen->ReleaseDC(static_cast<HDC>(dc));
}

void Buffer::lock(PixelLock& lock) {
    // Emptied first, so a failed Lock leaves bits null and unlock() then leaves the surface alone.
    lock = PixelLock{};
    if (!offscreen) return;
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(offscreen->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)) || !desc.lpSurface) return;
    lock.bits = static_cast<uint8_t*>(desc.lpSurface);
    lock.width = static_cast<int32_t>(desc.dwWidth);
    lock.height = static_cast<int32_t>(desc.dwHeight);
    // The pitch is the surface's own and can be wider than width * 4, so rows must be stepped by
    // it.
    lock.pitch = desc.lPitch;
}

void Buffer::unlock(const PixelLock& lock) {
    // Only a lock that gave pixels holds the surface.
    if (offscreen && lock.bits) offscreen->Unlock(nullptr);
}

int Buffer::present(const PaintTarget& target) {
    if (!primary || !offscreen) return 0;
    HWND window = static_cast<HWND>(target.window);
    POINT origin = {0, 0};
    // The primary surface covers the screen, so the client area's top left corner is needed in
    // screen coordinates.
    ClientToScreen(window, &origin);
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    RECT source;
    source.left = clip.left;
    source.top = clip.top;
    // Limits the right edge to the part of the buffer inside the client area, but never left of
    // the clip: client width 300, placement left 50 and clip 0 to 400 give min(max(250, 0), 400) =
    // 250.
    source.right = std::min(std::max(static_cast<int32_t>(client.right) - placementRect.left, clip.left), clip.right);
    source.bottom = std::min(std::max(static_cast<int32_t>(client.bottom) - placementRect.top, clip.top), clip.bottom);
    // An empty clip, or one wholly beyond the client's right or bottom edge, copies nothing.
    if (source.right <= source.left || source.bottom <= source.top) return 0;
    return static_cast<int>(primary->BltFast(static_cast<DWORD>(placementRect.left + clip.left + origin.x),
                                             static_cast<DWORD>(placementRect.top + clip.top + origin.y),
                                             offscreen, &source, DDBLTFAST_WAIT));
}

}  // namespace DirectDraw
