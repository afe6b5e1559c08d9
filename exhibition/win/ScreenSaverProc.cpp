// The window procedure of the screen-saver window: one show per window,
// every message but the erase-background one ends in the library's default.
#include <windows.h>
#include <scrnsave.h>

#include "exhibition/win/ShowWindow.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
ScreenSaver* show = nullptr;

}  // namespace

extern "C" __declspec(dllexport) LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam,
                                                                  LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        delete show;
        show = createShow(create ? create->hInstance : GetModuleHandleA(nullptr), window);
        if (show) SetTimer(window, kTimerId, show->timerInterval(), nullptr);
        break;
    }
    case WM_DESTROY:
        KillTimer(window, kTimerId);
        delete show;
        show = nullptr;
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (show && dc) show->onPaint(PaintTarget{dc, window});
        EndPaint(window, &paint);
        break;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER: {
        if (!show) break;
        HDC dc = GetDC(window);
        int result = show->onTimer(PaintTarget{dc, window});
        ReleaseDC(window, dc);
        if (result == 2) KillTimer(window, kTimerId);
        if (result == 3) InvalidateRect(window, nullptr, FALSE);
        break;
    }
    }
    return DefScreenSaverProc(window, message, wParam, lParam);
}
