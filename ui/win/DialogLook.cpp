/*
 * Gives controls their see-through look, by answering colour messages with a null brush and by
 * having the parent paint behind owner-drawn items.
 */
#include "ui/win/DialogLook.h"

namespace DialogLook {

INT_PTR transparent(HDC dc, COLORREF textColour) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}

void eraseFromParent(HWND item, HWND parent, HDC dc) {
    POINT origin = {0, 0};
    GetWindowOrgEx(dc, &origin);
    // For an item at (40, 30) in its parent the origin becomes (40, 30), so the parent's picture
    // at that point lands on the item's (0, 0).
    MapWindowPoints(item, parent, &origin, 1);
    const int saved = SaveDC(dc);
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
}

bool isControlColour(UINT message) {
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return true;
    }
    return false;
}

}  // namespace DialogLook
