#pragma once
#include "resources/resource.h"
#include "ui/win/PopupBox.h"

// A question with "Yes" and "No" (dialog 5153).
class QuestionBox : public PopupBox {
public:
    QuestionBox(Panel& owner, const Image* icon) : PopupBox(owner, icon) {}
    // Shows the string and answers 1 for "Yes", 2 for "No", Escape or the close box.
    virtual int ask(int stringId) { return run(IDD_QUESTION, stringId); }

protected:
    void createControls() override {
        addButton(IDOK, IDB_YES);
        addButton(IDCANCEL, IDB_NO);
    }
    PopupLayout arrange(const Extent& text, const Extent& icon) const override;
    void placeButtons(const PopupLayout& layout) override;
};
