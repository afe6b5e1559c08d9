// Measures how fast the show runs on this display: an exhibition of one
// painting (or playlist) in a window covering the screen, stepped either by
// the show's own 20 ms timer or as fast as it can go.
// Usage: FrameRate <template id> <seconds> [directx 0|1] [timer|free]
// Prints the frames shown and the frames per second.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collection/win/ModuleScripts.h"
#include "engine/win/ThreadPriority.h"
#include "exhibition/Exhibition.h"
#include "exhibition/win/WindowExhibitionHost.h"
#include "programs/scr/ScreenSaverLibrary.h"
#include "settings/SettingsStore.h"
#include "settings/win/ModuleProductInfo.h"
#include "settings/win/RegistrySettingsBackend.h"

namespace {

// Shared by main, tick and windowProc. It stays null until the window and its host exist, so
// messages sent while the window is being created go past the timer branch.
Exhibition* exhibition = nullptr;
long frames = 0;
long paintings = 0;

// One step of the show, reached from WM_TIMER in timer mode and straight from main's loop in free
// mode. A kRepaint result is answered with onPaint at once and counts as a painting started, not
// as a frame; other results count as neither.
void tick(HWND window) {
    HDC dc = GetDC(window);
    int result = exhibition->onTimer(PaintTarget{dc, window});
    if (result == ScreenSaver::kPainted) ++frames;
    if (result == ScreenSaver::kRepaint) {
        ++paintings;
        exhibition->onPaint(PaintTarget{dc, window});
    }
    ReleaseDC(window, dc);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && exhibition) {
        tick(window);
        return 0;
    }
    // Reports the background as erased, leaving the window's pixels to the exhibition.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: FrameRate <template id> <seconds> [directx 0|1] [timer|free]\n");
        return 2;
    }
    const int templateId = std::atoi(argv[1]);
    // Fractions of a second work: "0.5" gives 500 ms.
    const DWORD milliseconds = static_cast<DWORD>(std::atof(argv[2]) * 1000);
    const int directX = argc > 3 ? std::atoi(argv[3]) : 0;
    // Only "free" in fourth place turns the timer off, so the directx argument has to be given
    // before it.
    const bool timer = !(argc > 4 && std::strcmp(argv[4], "free") == 0);

    HINSTANCE module = GetModuleHandleA(nullptr);
    RegistrySettingsBackend::install();
    ModuleProductInfo::install(module);
    ModuleScripts::install(module);
    ThreadPriority::setScheduler(&windowsThreadScheduler());
    // The settings backend has to be installed before these writes.
    SettingsStore::writeInt("TemplateId", templateId);
    SettingsStore::writeInt("FullScreen", 1);
    SettingsStore::writeInt("DirectX", directX);
    // Must precede measuring the screen and making the window, or a scaled display may report
    // scaled sizes instead of real pixels.
    ScreenSaverLibrary::makeDpiAware();

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = "TilbexFrameRate";
    RegisterClassA(&windowClass);
    RECT screen = ScreenSaverLibrary::virtualScreen();
    // The virtual screen can start at negative coordinates, hence the differences: -1920 to 1920
    // is 3840 wide.
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "TilbexFrameRate", "Frame rate", WS_POPUP | WS_VISIBLE, screen.left,
                                  screen.top, screen.right - screen.left, screen.bottom - screen.top, nullptr,
                                  nullptr, module, nullptr);
    if (!window) return 1;
    WindowExhibitionHost host(module, window);
    exhibition = new Exhibition(host);

    const DWORD start = GetTickCount();
    if (timer) SetTimer(window, 1, exhibition->timerInterval(), nullptr);
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // is 512 ms.
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        if (timer) {
            // Blocks until a message comes; the timer's own messages bring the loop back to its
            // time check.
            if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
            DispatchMessageA(&message);
        } else {
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            tick(window);
        }
    }
    // Measured afresh, as the last step may overrun the limit: 120 frames in 2.5 s give 48.0.
    const double seconds = (GetTickCount() - start) / 1000.0;
    RECT client;
    GetClientRect(window, &client);
    std::printf("FrameRate: template %d, %ld x %ld, %s, %s: %ld frames in %.1f s, %.1f frames a second, %ld paintings started\n",
                templateId, client.right, client.bottom, exhibition->directX() ? "DirectDraw" : "GDI",
                timer ? "20 ms timer" : "unthrottled", frames, seconds, frames / seconds, paintings);
    std::fflush(stdout);
    // Deleted while the host and window it was built on still exist.
    delete exhibition;
    DestroyWindow(window);
    return 0;
}
