#pragma once
#include <windows.h>

#include "exhibition/win/Image.h"
#include "ui/DisplayScale.h"

// The screen's dots per inch as this process sees it (LOGPIXELSY of the
// screen), 96 when the system does not say. A system-aware process sees the
// dpi its windows are drawn at; under Wine it is the prefix's LogPixels.
inline int screenDpi() {
    int dpi = 0;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return DisplayScale(dpi).dpi();
}

inline ImageDpi imageDpi(DisplayScale scale) { return ImageDpi{scale.dpi()}; }
