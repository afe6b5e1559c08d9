#pragma once
#include <windows.h>

#include "exhibition/win/Image.h"
#include "ui/Geometry.h"
#include "ui/win/DialogLook.h"
#include "ui/win/ScreenDpi.h"

// Where windows are, in the terms of the layout arithmetic.
namespace WindowPlaces {

// A window's place in its parent's client area.
inline Box inParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return Box{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline Box onScreen(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return Box{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline Extent client(HWND window) {
    RECT r = {0, 0, 0, 0};
    GetClientRect(window, &r);
    return Extent{r.right, r.bottom};
}

// The scale the module's dialog is drawn at on this screen.
inline DisplayScale screenScale() { return DisplayScale(screenDpi()); }

// A keyed picture of the module at the screen's scale, `grow` pixels (at
// 96 dpi) larger each way (2 for a button).
inline Extent picture(HINSTANCE module, int bitmapId, int grow) {
    const DisplayScale scale = screenScale();
    Image image(module, bitmapId, DialogLook::kKeyColour, imageDpi(scale));
    return Extent{image.width() + scale.of(grow), image.height() + scale.of(grow)};
}

}  // namespace WindowPlaces
