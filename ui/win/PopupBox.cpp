/*
 * Runs a modal dialog whose whole life lies inside one call of `run`. The object travels as the
 * dialog's parameter to WM_INITDIALOG, which stores it in the window's user data, lets the derived
 * class make its buttons and then lays the box out around the measured text. Later messages find
 * the object through the user data until WM_DESTROY clears it. The derived class decides where
 * things go; this code measures, resizes and paints.
 */
#include "ui/win/KeyboardFocus.h"
#include "ui/win/PopupBox.h"

#include <algorithm>

#include "resources/resource.h"
#include "ui/win/DialogLook.h"
#include "ui/win/ScreenDpi.h"

PopupBox::PopupBox(Panel& owner, const Image* icon) : owner_(owner), icon_(icon) {}

PopupBox::~PopupBox() = default;

int PopupBox::run(int dialogId, int stringId) {
    stringId_ = stringId;
    HINSTANCE module = owner_.moduleHandle();
    // A string that cannot be loaded gives a box with an empty text, not a failure; a longer one
    // is cut to 259 characters and the terminator.
    if (LoadStringA(module, static_cast<UINT>(stringId), text_, sizeof(text_)) <= 0) text_[0] = '\0';
    background_ = std::make_unique<Image>(module, IDB_BACKGROUND, imageDpi(owner_.scale()));
    INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(dialogId), owner_.window(), dialogProc,
                                     reinterpret_cast<LPARAM>(this));
    background_.reset();
    // Only the 1 of IDOK counts as a yes. The 2 of IDCANCEL and the 0 or -1 of a dialog that could
    // not be made all answer 2.
    return result == 1 ? 1 : 2;
}

Extent PopupBox::textExtent() const {
    HWND item = GetDlgItem(popup_, IDC_POPUP_TEXT);
    RECT client = {0, 0, 0, 0};
    if (item) GetClientRect(item, &client);
    Extent size{client.right, client.bottom};
    // The text item has a fixed size in the resource; a longer message gets
    // the lines it needs at that width.
    HDC dc = GetDC(popup_);
    if (dc) {
        // Measured in the dialog's own font, since a fresh DC holds another one and would break
        // the lines elsewhere.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(popup_, WM_GETFONT, 0, 0)));
        RECT measured = {0, 0, size.width, 0};
        DrawTextA(dc, text_, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // The height only grows: an item 40 high whose text needs 65 becomes 65, while a text
        // needing 13 keeps the 40.
        size.height = std::max<int32_t>(size.height, measured.bottom);
        SelectObject(dc, old);
        ReleaseDC(popup_, dc);
    }
    return size;
}

void PopupBox::layout() {
    const Extent text = textExtent();
    const Extent icon = icon_ ? Extent{icon_->width(), icon_->height()} : Extent{};
    // The buttons must exist by now, as an arrangement may ask for their sizes; `dialogProc`
    // therefore calls `createControls` before `layout`.
    const PopupLayout laid = arrange(text, icon);

    RECT window, client;
    GetWindowRect(popup_, &window);
    GetClientRect(popup_, &client);
    const Box resized = keepCentre(Box{window.left, window.top, window.right - window.left, window.bottom - window.top},
                                   Extent{client.right, client.bottom}, laid.client);
    SetWindowPos(popup_, nullptr, resized.x, resized.y, resized.width, resized.height, SWP_NOZORDER | SWP_NOACTIVATE);

    HWND iconItem = GetDlgItem(popup_, IDC_POPUP_ICON);
    MoveWindow(iconItem, laid.icon.x, laid.icon.y, laid.icon.width, laid.icon.height, FALSE);
    ShowWindow(iconItem, icon_ ? SW_SHOW : SW_HIDE);
    MoveWindow(GetDlgItem(popup_, IDC_POPUP_TEXT), laid.text.x, laid.text.y, laid.text.width, laid.text.height, FALSE);
    placeButtons(laid);
    SetDlgItemTextA(popup_, IDC_POPUP_TEXT, text_);
}

void PopupBox::eraseBackground(HDC dc) {
    RECT client;
    GetClientRect(popup_, &client);
    const int w = background_ ? background_->width() : 0;
    const int h = background_ ? background_->height() : 0;
    // A width or height of 0 would keep the tiling loops below from ever advancing, so such a
    // picture is replaced by plain black.
    if (w <= 0 || h <= 0) {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    for (int y = 0; y < client.bottom; y += h)
        for (int x = 0; x < client.right; x += w) background_->draw(dc, x, y);
}

Button& PopupBox::addButton(int itemId, int bitmapId) {
    buttons_.push_back(std::make_unique<Button>(popup_, itemId, owner_.moduleHandle(), bitmapId,
                                                DialogLook::kKeyColour, imageDpi(owner_.scale())));
    return *buttons_.back();
}

Button* PopupBox::button(int itemId) const {
    for (const auto& b : buttons_)
        if (b->itemId() == itemId) return b.get();
    return nullptr;
}

void PopupBox::onDestroy() {
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the buttons go
    // while their items still exist.
    buttons_.clear();
    popup_ = nullptr;
}

void PopupBox::drawItem(int id, const DRAWITEMSTRUCT& item) {
    if (id == IDC_POPUP_ICON && icon_) {
        DialogLook::eraseFromParent(item.hwndItem, popup_, item.hDC);
        icon_->draw(item.hDC, 0, 0);
    } else if (Button* b = button(id)) {
        b->draw(item);
    }
}

INT_PTR PopupBox::command(int id, int) {
    // Enter with No focused answers No.
    if (id == IDOK && KeyboardFocus::pressFocusedButton(popup_, IDOK)) return 0;
    if (id == IDOK || id == IDCANCEL) EndDialog(popup_, id);
    return 1;
}

INT_PTR CALLBACK PopupBox::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
        auto* box = reinterpret_cast<PopupBox*>(lParam);
        box->popup_ = window;
        box->createControls();
        box->layout();
        // FALSE keeps the focus that the layout has set; TRUE would let the dialog manager choose
        // the control.
        return FALSE;
    }
    auto* box = reinterpret_cast<PopupBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages, such as WM_SETFONT, come before WM_INITDIALOG, when no object is stored yet.
    if (!box) return FALSE;
    switch (message) {
    case WM_DESTROY:
        box->onDestroy();
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return FALSE;
    case WM_ERASEBKGND:
        box->eraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_DRAWITEM:
        box->drawItem(static_cast<int>(wParam), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        return box->command(LOWORD(wParam), HIWORD(wParam));
    }
    if (DialogLook::isControlColour(message)) return DialogLook::transparent(reinterpret_cast<HDC>(wParam));
    return FALSE;
}
