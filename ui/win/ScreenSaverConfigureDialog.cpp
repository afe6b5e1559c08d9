// The dialog procedure of the configuration dialog (resource 2003), which the
// screen-saver library runs for "/c": it makes the application's dialog
// object when the dialog starts and hands it the dialog's messages.
#include <windows.h>
#include <scrnsave.h>

#include <memory>

#include "ui/win/ConfigureDialog.h"

namespace {
// The process's dialog object, from WM_INITDIALOG to WM_DESTROY.
std::unique_ptr<ConfigureDialog> dialogObject;
}  // namespace

extern "C" __declspec(dllexport) WINBOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam,
                                                                             LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The old object goes before the new one is made, as the dialog's
        // window does.
        dialogObject.reset();
        dialogObject.reset(createSettingsDialog(dialog));
        if (dialogObject) dialogObject->layout();
        return FALSE;  // the layout has set the focus
    }
    if (!dialogObject || dialogObject->window() != dialog) return FALSE;
    if (message == WM_DESTROY) {
        dialogObject.reset();
        return FALSE;
    }
    return static_cast<WINBOOL>(dialogObject->route(message, wParam, lParam));
}

extern "C" __declspec(dllexport) WINBOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
