#pragma once
#include "ui/win/Panel.h"

// A child dialog painted with its owner's background: its texts and
// controls lie on the owner's picture.
class TransparentPanel : public Panel {
public:
    explicit TransparentPanel(Panel& owner) : owner_(owner) {}
    // Destroys the window.
    ~TransparentPanel() override;

    HWND window() const override { return window_; }
    Panel* owner() const override { return &owner_; }

    // The owner paints its background into `dc`, a device context of this
    // panel, where the panel lies over it; nested panels pass it upwards.
    void eraseFromOwner(HDC dc);

    // The dialog procedure of every transparent panel: it finds the panel
    // of the window and hands it the message.
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The panel of a window made by `createWindow`, or null.
    static TransparentPanel* fromWindow(HWND window);

protected:
    // Makes the panel's window from a dialog of the module, a hidden child
    // of the owner's window.
    HWND createWindow(int dialogId);
    // Cuts the window off from this object, so that no message reaches a
    // panel being destroyed; the window itself goes in the destructor.
    void detach();

    // A message of the panel's window. This version is what every panel
    // shares: erase with the owner's background, transparent control
    // colours; derived panels handle their own messages and pass the rest on.
    virtual INT_PTR message(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;

private:
    Panel& owner_;
};
