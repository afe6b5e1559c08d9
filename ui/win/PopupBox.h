#pragma once
#include <windows.h>

#include <memory>

#include <vector>

#include "exhibition/win/Image.h"
#include "ui/PopupLayout.h"
#include "ui/win/Button.h"
#include "ui/win/Panel.h"

// A modal message box in the dialog's look: a figure, a text from the
// module's string table, and buttons. It lives for one `ask`; its window
// exists only meanwhile.
class PopupBox : public Panel {
public:
    // `icon` belongs to the caller and may be null.
    PopupBox(Panel& owner, const Image* icon);
    ~PopupBox() override;

    void layout() override;
    HWND window() const override { return popup_; }
    Panel* owner() const override { return &owner_; }

    // The text's size as the box shows it: the text item's size, taller when
    // the text needs more lines at that width.
    Extent textExtent() const;

protected:
    // Makes the box's buttons (none here) with `addButton`.
    virtual void createControls() {}
    // Forgets the popup window and destroys the buttons.
    virtual void onDestroy();
    virtual void eraseBackground(HDC dc);
    virtual void drawItem(int id, const DRAWITEMSTRUCT& item);
    // Items 1 and 2 end the box with their number.
    virtual INT_PTR command(int id, int notification);
    // Where the buttons go for a text and figure of these sizes.
    virtual PopupLayout arrange(const Extent& text, const Extent& icon) const = 0;
    // Places the buttons of the layout and focuses the first.
    virtual void placeButtons(const PopupLayout& layout) = 0;

    // Runs dialog `dialogId` modally with the text of `stringId`: 1 or 2.
    int run(int dialogId, int stringId);
    // A picture button on item `itemId` of the popup, kept until it closes.
    Button& addButton(int itemId, int bitmapId);
    // The button on that item, or null.
    Button* button(int itemId) const;
    static Extent extentOf(const Button* b) { return b ? Extent{b->width(), b->height()} : Extent{}; }

    HWND popup_ = nullptr;

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Panel& owner_;
    const Image* icon_;
    std::unique_ptr<Image> background_;
    std::vector<std::unique_ptr<Button>> buttons_;
    int stringId_ = 0;
    char text_[260] = {};
};
