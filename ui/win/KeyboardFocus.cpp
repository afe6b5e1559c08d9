#include "ui/win/KeyboardFocus.h"

#include "ui/win/DialogLook.h"

namespace KeyboardFocus {

namespace {
const char kSwitchProperty[] = "MuseumSwitch";
}  // namespace

void markSwitch(HWND control) {
    // A property, not a style: the switch stays an owner-drawn button. It
    // goes with the window (the system frees the properties of a window
    // that is destroyed).
    if (control) SetPropA(control, kSwitchProperty, reinterpret_cast<HANDLE>(1));
}

bool pressFocusedButton(HWND dialog, int defaultId) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(dialog, focus) || !IsWindowEnabled(focus) || !IsWindowVisible(focus)) return false;
    char className[16] = {};
    GetClassNameA(focus, className, sizeof className);
    if (lstrcmpiA(className, "Button") != 0) return false;
    if ((GetWindowLongA(focus, GWL_STYLE) & BS_TYPEMASK) != BS_OWNERDRAW) return false;
    const int id = GetDlgCtrlID(focus);
    if (id == defaultId || GetPropA(focus, kSwitchProperty)) return false;
    SendMessageA(GetParent(focus), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(focus));
    return true;
}

void drawFocus(const DRAWITEMSTRUCT& item) {
    if (!(item.itemState & ODS_FOCUS) || (item.itemState & ODS_NOFOCUSRECT)) return;
    // The pictures fill the item but for the 2 pixels they move by when
    // pressed: the line runs along the item's edge, mostly over the wall.
    HPEN pen = CreatePen(PS_DOT, 1, DialogLook::kTextColour);
    HGDIOBJ oldPen = SelectObject(item.hDC, pen);
    HGDIOBJ oldBrush = SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
    const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
    Rectangle(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
    SetBkMode(item.hDC, oldMode);
    SelectObject(item.hDC, oldBrush);
    SelectObject(item.hDC, oldPen);
    DeleteObject(pen);
}

bool repaintsOnWall(UINT message) {
    switch (message) {
        case WM_SETFOCUS: case WM_KILLFOCUS: case BM_SETCHECK: case BM_SETSTATE: case WM_UPDATEUISTATE:
            return true;
        default:
            return false;
    }
}

void repaintOnWall(HWND control) {
    // The button drew its change over what it drew before (a focus
    // rectangle is drawn and taken off by inverting it), on a background
    // nobody erases: the wall goes under it first, then the whole button.
    HWND parent = GetParent(control);
    if (!parent || !IsWindowVisible(control)) return;
    if (HDC dc = GetDC(control)) {
        DialogLook::eraseFromParent(control, parent, dc);
        ReleaseDC(control, dc);
    }
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
}

}  // namespace KeyboardFocus
