/*
 * Lets the layout computed from the text, icon and button sizes decide where the button goes, then
 * focuses it.
 */
#include "ui/win/InformationBox.h"

PopupLayout InformationBox::arrange(const Extent& text, const Extent& icon) const {
    return PopupLayout::information(text, icon, extentOf(button(IDOK)), owner()->scale());
}

void InformationBox::placeButtons(const PopupLayout& layout) {
    Button* ok = button(IDOK);
    if (!ok) return;
    ok->moveTo(layout.first.x, layout.first.y);
    SetFocus(ok->control());
}
