/*
 * Lays out a question around its text, its figure and the sizes of its two buttons.
 */
#include "ui/win/QuestionBox.h"

PopupLayout QuestionBox::arrange(const Extent& text, const Extent& icon) const {
    return PopupLayout::question(text, icon, extentOf(button(IDOK)), extentOf(button(IDCANCEL)),
                                 owner()->scale());
}

void QuestionBox::placeButtons(const PopupLayout& layout) {
    Button* yes = button(IDOK);
    Button* no = button(IDCANCEL);
    if (!yes || !no) return;
    no->moveTo(layout.second.x, layout.second.y);
    yes->moveTo(layout.first.x, layout.first.y);
    // This focus lasts because the dialog procedure answers WM_INITDIALOG with FALSE.
    SetFocus(yes->control());
}
