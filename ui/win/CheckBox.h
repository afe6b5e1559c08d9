#pragma once
#include "ui/win/Button.h"

// An owner-drawn switch: a lamp, lit while the switch is on, and a picture
// label beside it. The lamps belong to the caller.
class CheckBox : public Button {
public:
    // The lamps are made at the same dpi as the label.
    CheckBox(HWND parent, int itemId, HINSTANCE module, int labelBitmapId, COLORREF keyColour, const Image& on,
             const Image& off, ImageDpi dpi = {});

    int width() const override { return labelOffset_ + Image::width() + labelPress_; }
    int height() const override { return Image::height() + labelPress_; }

    bool switchedOn() const { return switchedOn_; }
    // Stores the state and repaints the lamp.
    void setSwitchedOn(bool on);
    // For a click (notification 0) inverts the state and answers 0; any
    // other notification, a double click too, changes nothing and answers 1.
    int toggle(int notification);
    void draw(const DRAWITEMSTRUCT& item) const override;

private:
    bool switchedOn_ = false;
    int labelOffset_;
    int labelPress_;
    const Image& on_;
    const Image& off_;
};
