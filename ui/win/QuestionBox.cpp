#include "ui/win/QuestionBox.h"

#include "resources/resource.h"
#include "ui/win/DialogLook.h"

void QuestionBox::createControls() {
    yes_ = std::make_unique<Button>(popup_, IDOK, moduleHandle(), IDB_YES, DialogLook::kKeyColour);
    no_ = std::make_unique<Button>(popup_, IDCANCEL, moduleHandle(), IDB_NO, DialogLook::kKeyColour);
}

void QuestionBox::onDestroy() {
    yes_.reset();
    no_.reset();
    PopupBox::onDestroy();
}

void QuestionBox::drawItem(int id, const DRAWITEMSTRUCT& item) {
    if (id == IDOK && yes_) yes_->draw(item);
    else if (id == IDCANCEL && no_) no_->draw(item);
    else PopupBox::drawItem(id, item);
}

PopupLayout QuestionBox::arrange(const Extent& text, const Extent& icon) const {
    return PopupLayout::question(text, icon, yes_ ? Extent{yes_->width(), yes_->height()} : Extent{},
                                 no_ ? Extent{no_->width(), no_->height()} : Extent{});
}

void QuestionBox::placeButtons(const PopupLayout& layout) {
    if (!yes_ || !no_) return;
    no_->moveTo(layout.second.x, layout.second.y);
    yes_->moveTo(layout.first.x, layout.first.y);
    SetFocus(yes_->control());
}
