/*
 * Ties a child dialog's window to its C++ object through the window's user data. createWindow
 * passes the object as the creation parameter, WM_INITDIALOG stores it, and dialogProc then routes
 * messages to the virtual message().
 */
#include "ui/win/TransparentPanel.h"

#include "ui/win/DialogLook.h"

TransparentPanel::~TransparentPanel() {
    if (window_) {
        // DestroyWindow sends messages before it returns; with the user data cleared, dialogProc
        // answers them FALSE.
        detach();
        DestroyWindow(window_);
    }
}

void TransparentPanel::detach() {
    if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
}

HWND TransparentPanel::createWindow(int dialogId) {
    window_ = CreateDialogParamA(moduleHandle(), MAKEINTRESOURCEA(dialogId), owner_.window(), dialogProc,
                                 reinterpret_cast<LPARAM>(this));
    return window_;
}

TransparentPanel* TransparentPanel::fromWindow(HWND window) {
    return reinterpret_cast<TransparentPanel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void TransparentPanel::eraseFromOwner(HDC dc) { DialogLook::eraseFromParent(window_, owner_.window(), dc); }

INT_PTR CALLBACK TransparentPanel::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* panel = reinterpret_cast<TransparentPanel*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
        // CreateDialogParamA has not returned yet, so window_ is set here for message() to use
        // during WM_INITDIALOG.
        if (panel) panel->window_ = window;
    }
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find null here.
    TransparentPanel* panel = fromWindow(window);
    return panel ? panel->message(message, wParam, lParam) : FALSE;
}

INT_PTR TransparentPanel::message(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_ERASEBKGND) {
        eraseFromOwner(reinterpret_cast<HDC>(wParam));
        return TRUE;
    }
    if (DialogLook::isControlColour(message)) return DialogLook::transparent(reinterpret_cast<HDC>(wParam));
    return FALSE;
}
