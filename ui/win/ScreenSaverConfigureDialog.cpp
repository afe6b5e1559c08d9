// The configuration dialog (resource 2003) in its first form: the product's
// name, and Close. Close ends the dialog with 1, Escape and the close box with 0.
#include <windows.h>
#include <scrnsave.h>

#include "resources/resource.h"

namespace {

constexpr int kClientWidth = 320;
constexpr int kClientHeight = 120;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 27;

void layOut(HWND dialog) {
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER);
    MoveWindow(GetDlgItem(dialog, IDC_LOGO), 10, 10, kClientWidth - 20, 40, FALSE);
    MoveWindow(GetDlgItem(dialog, IDC_CLOSE), kClientWidth - kButtonWidth - 5, kClientHeight - kButtonHeight - 5,
               kButtonWidth, kButtonHeight, FALSE);
    ShowWindow(GetDlgItem(dialog, IDC_SAVE), SW_HIDE);
    char name[64] = {};
    if (LoadStringA(GetModuleHandleA(nullptr), IDS_PRODUCT_NAME, name, sizeof(name)) > 0) {
        SetWindowTextA(dialog, name);
        SetDlgItemTextA(dialog, IDC_LOGO, name);
    }
    SetFocus(GetDlgItem(dialog, IDC_CLOSE));
}

void drawItem(const DRAWITEMSTRUCT& item) {
    char text[64] = {};
    GetWindowTextA(item.hwndItem, text, sizeof(text));
    RECT area = item.rcItem;
    if (item.CtlType == ODT_BUTTON) {
        UINT state = DFCS_BUTTONPUSH | ((item.itemState & ODS_SELECTED) ? DFCS_PUSHED : 0);
        DrawFrameControl(item.hDC, &area, DFC_BUTTON, state);
    }
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextA(item.hDC, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

extern "C" __declspec(dllexport) WINBOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam,
                                                                             LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        layOut(dialog);
        return FALSE;
    case WM_DRAWITEM:
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CLOSE:
            if (HIWORD(wParam) == BN_CLICKED) EndDialog(dialog, 1);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return TRUE;
    }
    return FALSE;
}

extern "C" __declspec(dllexport) WINBOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
