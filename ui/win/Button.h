#pragma once
#include <windows.h>

#include "exhibition/win/Image.h"

// An owner-drawn push button showing a picture: the dialog item `itemId` of
// `parent`. The button is 2 pixels larger than its picture each way, room for
// the picture to move when pressed (at 96 dpi; the room grows with the
// picture at a higher dpi).
class Button : public Image {
public:
    Button(HWND parent, int itemId, HINSTANCE module, int bitmapId, COLORREF keyColour, ImageDpi dpi = {});

    int width() const override { return Image::width() + pressRoom_; }
    int height() const override { return Image::height() + pressRoom_; }

    // Draws the button for its WM_DRAWITEM: the parent's background, then the
    // picture, 2 pixels down and right while pressed.
    virtual void draw(const DRAWITEMSTRUCT& item) const;
    // Moves the item to (x, y) at the button's size and repaints it.
    void moveTo(int x, int y);
    void show(bool visible);
    // Gives the item the button's size where it is.
    void fitWindow();

    HWND control() const { return control_; }
    int itemId() const { return itemId_; }

protected:
    void eraseBackground(HDC dc) const;
    // n pixels at 96 dpi at the button's dpi.
    int scaled(int n) const { return MulDiv(n, dpi_, 96); }

    HWND parent_;
    HWND control_;
    int itemId_;
    int dpi_;
    int pressRoom_;
};
