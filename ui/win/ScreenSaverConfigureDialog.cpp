// The dialog procedure of the configuration dialog (resource 2003), which the
// screen-saver library runs for "/c": it makes the application's dialog
// object when the dialog starts and hands it the dialog's messages.
#include <windows.h>
#include <scrnsave.h>

#include "ui/win/ConfigureDialog.h"
#include "ui/win/DialogLook.h"

namespace {
// The process's dialog object, from WM_INITDIALOG to WM_DESTROY.
ConfigureDialog* dialogObject = nullptr;
}  // namespace

extern "C" __declspec(dllexport) WINBOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam,
                                                                             LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        delete dialogObject;
        dialogObject = createSettingsDialog(dialog);
        if (dialogObject) dialogObject->layout();
        return FALSE;  // the layout has set the focus
    }
    if (!dialogObject || dialogObject->window() != dialog) return FALSE;
    switch (message) {
    case WM_DESTROY:
        delete dialogObject;
        dialogObject = nullptr;
        return FALSE;
    case WM_ERASEBKGND:
        dialogObject->eraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_DRAWITEM:
        dialogObject->drawItem(static_cast<int>(wParam), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        return static_cast<WINBOOL>(dialogObject->command(LOWORD(wParam), HIWORD(wParam)));
    case WM_SETCURSOR:
        if (dialogObject->setCursor(reinterpret_cast<HWND>(wParam))) {
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return static_cast<WINBOOL>(DialogLook::transparent(reinterpret_cast<HDC>(wParam)));
    }
    return FALSE;
}

extern "C" __declspec(dllexport) WINBOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
