#pragma once
#include "ui/DisplayScale.h"
#include "ui/Geometry.h"

// Where the configuration dialog puts its page, its buttons, its logo and the
// page's control strip, from the sizes of the page and of the pictures.
struct ConfigureLayout {
    struct Parts {
        Extent page;    // the page's window
        Extent header;  // the picture at the top of the dialog
        Extent logo;
        Extent save;    // the Save and Close buttons
        Extent close;
    };

    Extent client;  // the dialog's client area
    Box page;
    Box save;
    Box close;
    Box logo;
    Box strip;      // the control strip, left of Save along the bottom

    // The page is at least 200 wide with its margins and at least 50 high;
    // the dialog is never narrower than the header with 100 on each side:
    // pixels at 96 dpi, grown by `scale`. The parts are measured at the
    // screen's scale.
    static ConfigureLayout of(const Parts& parts, DisplayScale scale = DisplayScale());

    // Where the dialog's window goes: centred on the full-screen work area
    // the first time, else where it is (`current`, its window rectangle),
    // moved left or up only as far as it takes to keep a grown dialog on
    // the screen.
    static Box place(bool first, const Box& current, const Extent& fullScreen);
};
