#include "programs/scr/ScreenSaverLibrary.h"

#include <scrnsave.h>

#include <cstdlib>

#include "collection/win/ModuleScripts.h"
#include "engine/win/ThreadPriority.h"
#include "settings/win/ModuleProductInfo.h"
#include "settings/win/RegistrySettingsBackend.h"

// The variables that the screen-saver library makes available to the program.
HINSTANCE hMainInstance = nullptr;
HWND hMainWindow = nullptr;
WINBOOL fChildPreview = FALSE;
TCHAR szName[TITLEBARNAMELEN] = {};
TCHAR szAppName[APPNAMEBUFFERLEN] = {};
TCHAR szIniFile[MAXFILELEN] = {};
TCHAR szScreenSaver[22] = {};
TCHAR szHelpFile[MAXFILELEN] = {};
TCHAR szNoHelpMemory[BUFFLEN] = {};
UINT MyHelpMessage = 0;

namespace {

// What the full-screen show watches to know when the user is back.
struct InputWatch {
    bool havePoint = false;
    POINT firstPoint = {0, 0};
    bool closing = false;
};
InputWatch watch;

// The name of the mutex that marks a running full-screen show of this module.
constexpr const char* kShowMutexName = "Local\\Museum of Tilbex show";

void closeShow(HWND window) {
    if (watch.closing) return;
    watch.closing = true;
    PostMessageA(window, WM_CLOSE, 0, 0);
}

// A mouse position in screen coordinates; the show compares it with the first one seen.
void mouseAt(HWND window, POINT point) {
    if (!watch.havePoint) {
        watch.firstPoint = point;
        watch.havePoint = true;
        return;
    }
    if (std::abs(point.x - watch.firstPoint.x) > ScreenSaverLibrary::kMouseThreshold ||
        std::abs(point.y - watch.firstPoint.y) > ScreenSaverLibrary::kMouseThreshold)
        closeShow(window);
}

LRESULT CALLBACK screenSaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && !hMainWindow) hMainWindow = window;
    return ScreenSaverProc(window, message, wParam, lParam);
}

bool registerWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = screenSaverWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(ID_APP));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = ScreenSaverLibrary::kWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

int messageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int runShow(HINSTANCE instance) {
    // A second start while a show runs is ignored: the system may ask again
    // when its idle timer fires once more.
    HANDLE running = CreateMutexA(nullptr, TRUE, kShowMutexName);
    if (running && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(running);
        return 0;
    }
    ScreenSaverLibrary::makeDpiAware();
    int result = 1;
    if (registerWindowClass(instance)) {
        RECT screen = ScreenSaverLibrary::virtualScreen();
        HWND window = CreateWindowExA(WS_EX_TOPMOST, ScreenSaverLibrary::kWindowClass, szName,
                                      WS_POPUP | WS_VISIBLE, screen.left, screen.top,
                                      screen.right - screen.left, screen.bottom - screen.top,
                                      nullptr, nullptr, instance, nullptr);
        if (window) {
            ShowCursor(FALSE);
            SetForegroundWindow(window);
            SetFocus(window);
            result = messageLoop();
            ShowCursor(TRUE);
        }
    }
    if (running) {
        ReleaseMutex(running);
        CloseHandle(running);
    }
    return result;
}

int runPreview(HINSTANCE instance, HWND host) {
    if (!host || !IsWindow(host)) return 1;
    ScreenSaverLibrary::makeDpiAware();
    fChildPreview = TRUE;
    if (!registerWindowClass(instance)) return 1;
    RECT client;
    if (!GetClientRect(host, &client)) return 1;
    HWND window = CreateWindowExA(0, ScreenSaverLibrary::kWindowClass, szName, WS_CHILD | WS_VISIBLE,
                                  0, 0, client.right, client.bottom, host, nullptr, instance, nullptr);
    if (!window) return 1;
    return messageLoop();
}

// The module's dialog procedure answers BOOL, as the library's contract has it;
// a dialog procedure answers INT_PTR. Called through a cast, the answer's upper
// half would be whatever the register held on 64-bit Windows: this one widens
// it. A brush answered for WM_CTLCOLOR* survives, since handles of the system's
// objects carry their value in the lower 32 bits on both widths.
INT_PTR CALLBACK configureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
}

int runConfigure(HINSTANCE instance, HWND owner) {
    ScreenSaverLibrary::makeSystemDpiAware();
    if (!owner) owner = GetForegroundWindow();
    if (!RegisterDialogClasses(instance)) return 1;
    INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_SCRNSAVECONFIGURE), owner,
                                     configureDialogProc, 0);
    return static_cast<int>(result);
}

// Passwords belong to the system's own logon since Windows NT; on the older systems
// the password provider of the network library asks for the new one.
int runChangePassword(HWND owner) {
    HMODULE mpr = LoadLibraryA("mpr.dll");
    if (!mpr) return 0;
    using ChangePassword = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    auto change = reinterpret_cast<ChangePassword>(
        reinterpret_cast<void*>(GetProcAddress(mpr, "PwdChangePasswordA")));
    if (change) change("SCRSAVE", owner, 0, nullptr);
    FreeLibrary(mpr);
    return 0;
}

}  // namespace

namespace ScreenSaverLibrary {

namespace {

// The DPI awareness of this thread (0 unaware, 1 system, 2 per-monitor), or
// -1 where the system cannot tell.
int threadAwareness(HMODULE user32) {
    using GetContext = HANDLE(WINAPI*)();
    using GetAwareness = int(WINAPI*)(HANDLE);
    auto getContext = reinterpret_cast<GetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    auto getAwareness = reinterpret_cast<GetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    return getContext && getAwareness ? getAwareness(getContext()) : -1;
}

}  // namespace

int makeDpiAware() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32) {
        // A process may already be per-monitor aware (by its manifest, or as
        // every process is under Wine); the level can be set only once.
        if (threadAwareness(user32) == 2) return 2;
        using SetContext = BOOL(WINAPI*)(HANDLE);
        auto setContext = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and _PER_MONITOR_AWARE.
        if (setContext) {
            if (setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return 3;
            if (setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-3)))) return 2;
        }
    }
    HMODULE shcore = LoadLibraryA("shcore.dll");
    if (shcore) {
        using SetAwareness = HRESULT(WINAPI*)(int);
        auto setAwareness = reinterpret_cast<SetAwareness>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
        // PROCESS_PER_MONITOR_DPI_AWARE; the library stays loaded for the process.
        if (setAwareness && SUCCEEDED(setAwareness(2))) return 2;
    }
    if (user32) {
        using SetAware = BOOL(WINAPI*)();
        auto setAware =
            reinterpret_cast<SetAware>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
        if (setAware && setAware()) return 1;
    }
    return 0;
}

int makeSystemDpiAware() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32) {
        const int now = threadAwareness(user32);
        if (now >= 1) return now;
        using SetContext = BOOL(WINAPI*)(HANDLE);
        auto setContext = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
        // DPI_AWARENESS_CONTEXT_SYSTEM_AWARE.
        if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)))) return 1;
        using SetAware = BOOL(WINAPI*)();
        auto setAware =
            reinterpret_cast<SetAware>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
        if (setAware && setAware()) return 1;
    }
    return 0;
}

RECT virtualScreen() {
    RECT screen;
    screen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    screen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) {
        // Systems before multiple monitors: the primary screen.
        screen.left = 0;
        screen.top = 0;
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }
    screen.right = screen.left + width;
    screen.bottom = screen.top + height;
    return screen;
}

int run(HINSTANCE instance, const CommandLine& line) {
    hMainInstance = instance;
    RegistrySettingsBackend::install();
    ModuleProductInfo::install(instance);
    ModuleScripts::install(instance);
    ThreadPriority::setScheduler(&windowsThreadScheduler());
    if (LoadStringA(instance, IDS_DESCRIPTION, szName, TITLEBARNAMELEN) <= 0) szName[0] = '\0';
    lstrcpynA(szAppName, szName, APPNAMEBUFFERLEN);
    HWND window = reinterpret_cast<HWND>(line.window);
    switch (line.mode) {
    case CommandLine::Mode::Show: return runShow(instance);
    case CommandLine::Mode::Preview: return runPreview(instance, window);
    case CommandLine::Mode::ChangePassword: return runChangePassword(window);
    case CommandLine::Mode::Configure: break;
    }
    return runConfigure(instance, window);
}

}  // namespace ScreenSaverLibrary

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (fChildPreview) {
        // The preview lives as long as its host: it never closes on input.
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_MOUSEMOVE: {
        POINT point;
        if (!GetCursorPos(&point)) {
            point.x = static_cast<short>(LOWORD(lParam));
            point.y = static_cast<short>(HIWORD(lParam));
            ClientToScreen(window, &point);
        }
        mouseAt(window, point);
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
        closeShow(window);
        break;
    case WM_ACTIVATEAPP:
        if (!wParam) closeShow(window);
        break;
    case WM_SYSCOMMAND:
        // Neither a second start nor task switching while the show runs.
        switch (wParam & 0xFFF0) {
        case SC_SCREENSAVE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
            return FALSE;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
