// The window procedure of the screen-saver window: one exhibition per
// window; every message but the erase-background one ends in the library's
// default procedure.
#include <windows.h>
#include <scrnsave.h>

#include <memory>

#include "exhibition/Exhibition.h"
#include "exhibition/win/WindowExhibitionHost.h"

namespace {

constexpr UINT_PTR kTimerId = 1;

// The show of this process and the window it draws in. Paintings are
// compiled off the window's thread: the window keeps taking input, and the
// show ends at once even while a heavy painting compiles.
struct Show {
    WindowExhibitionHost host;
    Exhibition exhibition;
    bool stepped = false;  // the first step after the first picture has been asked for
    Show(HINSTANCE module, HWND window) : host(module, window), exhibition(host) { exhibition.compileOffThread(); }
};
// Destroyed on WM_DESTROY; a show still alive when the process ends goes
// with the module's other statics.
std::unique_ptr<Show> show;

}  // namespace

extern "C" __declspec(dllexport) LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam,
                                                                  LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The old show goes before the new one is made: two never hold the
        // window's host at once.
        show.reset();
        show = std::make_unique<Show>(create && create->hInstance ? create->hInstance : GetModuleHandleA(nullptr),
                                      window);
        SetTimer(window, kTimerId, show->exhibition.timerInterval(), nullptr);
        break;
    }
    case WM_DESTROY:
        KillTimer(window, kTimerId);
        show.reset();
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (show && dc) show->exhibition.onPaint(PaintTarget{dc, window});
        EndPaint(window, &paint);
        // The first step right after the first picture (the black screen) is
        // up, rather than at the timer's first tick: it starts the painting's
        // compilation, which otherwise waited up to a tick with nothing to
        // do. Not before that picture: on one processor the compilation
        // would hold the black screen back by as long as it took the window
        // to make it.
        if (show && !show->stepped) {
            show->stepped = true;
            PostMessageA(window, WM_TIMER, kTimerId, 0);
        }
        break;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER: {
        if (!show) break;
        HDC dc = GetDC(window);
        int result = show->exhibition.onTimer(PaintTarget{dc, window});
        ReleaseDC(window, dc);
        if (result == ScreenSaver::kStopTimer) KillTimer(window, kTimerId);
        if (result == ScreenSaver::kRepaint) InvalidateRect(window, nullptr, FALSE);
        break;
    }
    }
    return DefScreenSaverProc(window, message, wParam, lParam);
}
