#pragma once
#include "resources/resource.h"
#include "ui/win/PopupBox.h"

// A message with one "Ok" button (dialog 5152).
class InformationBox : public PopupBox {
public:
    InformationBox(Panel& owner, const Image* icon) : PopupBox(owner, icon) {}
    // Shows the string and answers 1 for "Ok", 2 for Escape or the close box.
    virtual int ask(int stringId) { return run(IDD_INFORMATION, stringId); }

protected:
    void createControls() override { addButton(IDOK, IDB_OK); }
    PopupLayout arrange(const Extent& text, const Extent& icon) const override;
    void placeButtons(const PopupLayout& layout) override;
};
