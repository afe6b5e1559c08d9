/*
 * Answers what a panel needs from its tree by climbing the owner chain to the root, and wraps
 * window calls so that a panel without a window skips them.
 */
#include "ui/win/Panel.h"

#include "ui/win/RootPanel.h"

RootPanel* Panel::root() {
    Panel* up = owner();
    return up ? up->root() : nullptr;
}

void Panel::show(bool visible) {
    if (HWND w = window()) ShowWindow(w, visible ? SW_SHOW : SW_HIDE);
}

bool Panel::isVisible() const {
    HWND w = window();
    return w && IsWindowVisible(w);
}

void Panel::moveTo(int x, int y, int width, int height, bool repaint) {
    if (HWND w = window()) MoveWindow(w, x, y, width, height, repaint ? TRUE : FALSE);
}

int Panel::dialogUnitsToPixels(int n, bool vertical) const {
    if (n < 1) return 0;
    // MapDialogRect scales left and right by the horizontal base unit and top and bottom by the
    // vertical one, so n goes on one side only.
    RECT r = {0, 0, vertical ? 0 : n, vertical ? n : 0};
    if (!MapDialogRect(window(), &r)) return 0;
    return vertical ? r.bottom : r.right;
}

DisplayScale Panel::scale() {
    RootPanel* top = root();
    return top ? top->displayScale() : DisplayScale();
}

HINSTANCE Panel::moduleHandle() {
    RootPanel* top = root();
    return top ? top->moduleHandle() : GetModuleHandleA(nullptr);
}
