#pragma once
#include <windows.h>

#include "exhibition/win/Image.h"
#include "ui/Geometry.h"
#include "ui/win/DialogLook.h"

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

// A keyed picture of the module, `grow` pixels larger each way (2 for a button).
inline Extent picture(HINSTANCE module, int bitmapId, int grow) {
    Image image(module, bitmapId, DialogLook::kKeyColour);
    return Extent{image.width() + grow, image.height() + grow};
}

}  // namespace WindowPlaces
