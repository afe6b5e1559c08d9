/*
 * Puts a picture into an owner-drawn dialog item, drawing it shifted while pressed and taking the
 * item's size from the picture plus the room for that shift.
 */
#include "ui/win/Button.h"

#include "ui/win/DialogLook.h"
#include "ui/win/KeyboardFocus.h"

namespace {
constexpr int kPressOffset = 2;  // at 96 dpi
}  // namespace

// Zero or less counts as 96 dpi. `dpi_` is declared before `pressRoom_` because `scaled` reads it:
// at 144 dpi the room is 2 * 144 / 96 = 3 pixels.
Button::Button(HWND parent, int itemId, HINSTANCE module, int bitmapId, COLORREF keyColour, ImageDpi dpi)
    : Image(module, bitmapId, keyColour, dpi),
      parent_(parent),
      control_(GetDlgItem(parent, itemId)),
      itemId_(itemId),
      dpi_(dpi.value > 0 ? dpi.value : 96),
      pressRoom_(scaled(kPressOffset)) {}

void Button::eraseBackground(HDC dc) const { DialogLook::eraseFromParent(control_, parent_, dc); }

void Button::draw(const DRAWITEMSTRUCT& item) const {
    eraseBackground(item.hDC);
    const int offset = (item.itemState & ODS_SELECTED) ? pressRoom_ : 0;
    Image::draw(item.hDC, offset, offset);
    KeyboardFocus::drawFocus(item);
}

void Button::moveTo(int x, int y) {
    if (control_) MoveWindow(control_, x, y, width(), height(), TRUE);
}

void Button::show(bool visible) {
    if (control_) ShowWindow(control_, visible ? SW_SHOW : SW_HIDE);
}

void Button::fitWindow() {
    if (control_) SetWindowPos(control_, nullptr, 0, 0, width(), height(), SWP_NOMOVE | SWP_NOZORDER);
}
