#pragma once
#include "ui/DisplayScale.h"
#include "ui/Geometry.h"

// The message boxes: the figure at the left, the text beside it, and one
// button ("Ok") or two ("Yes" left of "No") along the bottom right.
struct PopupLayout {
    Extent client;
    Box icon;    // zero-sized without a figure
    Box text;
    Box first;   // "Ok", or "Yes"
    Box second;  // "No"; zero-sized in a box of one button

    // `text` is the text item's size, grown to what the text needs; the
    // sizes are the screen's pixels, the gaps pixels at 96 dpi grown by `scale`.
    static PopupLayout information(const Extent& text, const Extent& icon, const Extent& ok,
                                   DisplayScale scale = DisplayScale());
    static PopupLayout question(const Extent& text, const Extent& icon, const Extent& yes, const Extent& no,
                                DisplayScale scale = DisplayScale());
};

// A window rectangle resized so that its client becomes `wanted`, keeping its
// centre where it was: `window` is the window rectangle, `client` its client size.
Box keepCentre(const Box& window, const Extent& client, const Extent& wanted);
