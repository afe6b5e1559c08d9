#pragma once
#include <windows.h>

#include "ui/DisplayScale.h"

class RootPanel;

// A part of the configuration dialog that owns one window (a dialog of the
// module's resources, or a control) and knows the panel that owns it.
class Panel {
public:
    virtual ~Panel() = default;
    Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Sizes and places the panel's windows.
    virtual void layout() = 0;
    virtual HWND window() const = 0;
    // The owning panel; none for the root.
    virtual Panel* owner() const = 0;
    // The panel at the top of the owner chain.
    virtual RootPanel* root();
    // Shows or hides the panel's window.
    virtual void show(bool visible);

    bool isVisible() const;
    void moveTo(int x, int y, int width, int height, bool repaint);
    // n dialog units of the panel's window in pixels, vertically or
    // horizontally; 0 for n below 1.
    int dialogUnitsToPixels(int n, bool vertical) const;
    // The module whose resources the dialog tree is made of.
    HINSTANCE moduleHandle();
    // What the tree's pictures and layout numbers, made for 96 dpi, are
    // grown by: the screen's dpi, read once by the root.
    DisplayScale scale();
};
