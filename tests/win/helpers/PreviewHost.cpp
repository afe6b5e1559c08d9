// Stands in for the display settings' preview: makes a small host window,
// starts the screen saver in it with /p, checks that the preview window
// appears and runs, closes the host, and checks that the screen saver exits.
// Usage: PreviewHost <screen saver> [seconds to run]. Exit code 0 on success.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void pump(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

int fail(const char* why) {
    std::printf("PreviewHost: %s\n", why);
    std::fflush(stdout);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage: PreviewHost <screen saver> [seconds]");
    const DWORD runFor = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) * 1000 : 2000;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = "TilbexPreviewHost";
    RegisterClassA(&windowClass);
    // The size of the monitor picture in the display settings.
    RECT frame = {0, 0, 152, 112};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host = CreateWindowExA(0, "TilbexPreviewHost", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!host) return fail("no host window");

    std::string command = std::string("\"") + argv[1] + "\" /p " +
                          std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(host)));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return fail("the screen saver did not start");

    HWND preview = nullptr;
    for (int i = 0; i < 100 && !preview; ++i) {
        pump(50);
        preview = FindWindowExA(host, nullptr, "WindowsScreenSaverClass", nullptr);
    }
    if (!preview) return fail("no preview window appeared in the host");
    RECT client = {};
    GetClientRect(preview, &client);
    std::printf("PreviewHost: preview window %ld x %ld\n", client.right, client.bottom);

    pump(runFor);
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_TIMEOUT) return fail("the preview ended on its own");

    DestroyWindow(host);
    DWORD start = GetTickCount();
    while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT && GetTickCount() - start < 10000) pump(50);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    if (code == STILL_ACTIVE) {
        TerminateProcess(process.hProcess, 1);
        return fail("the preview kept running after its host closed");
    }
    std::printf("PreviewHost: preview ended with %lu after the host closed\n", code);
    std::fflush(stdout);
    return 0;
}
