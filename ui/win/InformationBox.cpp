#include "ui/win/InformationBox.h"

#include "resources/resource.h"
#include "ui/win/DialogLook.h"

void InformationBox::createControls() {
    ok_ = std::make_unique<Button>(popup_, IDOK, moduleHandle(), IDB_OK, DialogLook::kKeyColour);
}

void InformationBox::onDestroy() {
    ok_.reset();
    PopupBox::onDestroy();
}

void InformationBox::drawItem(int id, const DRAWITEMSTRUCT& item) {
    if (id == IDOK && ok_) ok_->draw(item);
    else PopupBox::drawItem(id, item);
}

PopupLayout InformationBox::arrange(const Extent& text, const Extent& icon) const {
    return PopupLayout::information(text, icon, ok_ ? Extent{ok_->width(), ok_->height()} : Extent{});
}

void InformationBox::placeButtons(const PopupLayout& layout) {
    if (!ok_) return;
    ok_->moveTo(layout.first.x, layout.first.y);
    SetFocus(ok_->control());
}
