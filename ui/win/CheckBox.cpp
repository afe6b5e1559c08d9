/*
 * Turns an owner-drawn button into a switch by drawing one of two lamps at the left and the label
 * picture beside it.
 */
#include "ui/win/CheckBox.h"

#include <algorithm>

#include "ui/win/KeyboardFocus.h"

namespace {
// At 96 dpi: between the lamp and the label, and the label's move when pressed.
constexpr int kLampGap = 5;
constexpr int kPressOffset = 1;
}  // namespace

// The label starts after the wider lamp, so it stays put when the state changes. The lamps are
// kept by reference and must outlive the switch.
CheckBox::CheckBox(HWND parent, int itemId, HINSTANCE module, int labelBitmapId, COLORREF keyColour,
                   const Image& on, const Image& off, ImageDpi dpi)
    : Button(parent, itemId, module, labelBitmapId, keyColour, dpi),
      labelOffset_(std::max(on.width(), off.width()) + scaled(kLampGap)),
      labelPress_(scaled(kPressOffset)),
      on_(on),
      off_(off) {
    KeyboardFocus::markSwitch(control_);
}

void CheckBox::setSwitchedOn(bool on) {
    switchedOn_ = on;
    if (control_) {
        // Only the strip left of the label changes with the state, so just that is repainted.
        RECT lamp = {0, 0, labelOffset_, height()};
        InvalidateRect(control_, &lamp, TRUE);
    }
}

int CheckBox::toggle(int notification) {
    if (notification != BN_CLICKED) return 1;
    setSwitchedOn(!switchedOn_);
    return 0;
}

void CheckBox::draw(const DRAWITEMSTRUCT& item) const {
    eraseBackground(item.hDC);
    (switchedOn_ ? on_ : off_).draw(item.hDC, 0, 0);
    const int offset = (item.itemState & ODS_SELECTED) ? labelPress_ : 0;
    Image::draw(item.hDC, labelOffset_ + offset, offset);
    KeyboardFocus::drawFocus(item);
}
