#pragma once
#include "ui/DisplayScale.h"
#include "ui/Geometry.h"

// The control strip along the bottom of the dialog: the About button and the
// mode button at its left, the two switches one above the other, centred on
// the whole dialog.
struct StripLayout {
    Box about;
    Box mode;
    Box fullScreen;
    Box directX;

    // `dialogWidth` is the client width of the configuration dialog; the
    // gaps are pixels at 96 dpi, grown by `scale`.
    static StripLayout of(int32_t dialogWidth, const Extent& about, const Extent& mode, const Extent& fullScreen,
                          const Extent& directX, DisplayScale scale = DisplayScale());
};
