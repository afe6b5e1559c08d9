#pragma once
#include <cstdint>

// The modes the system starts a screen saver in, read from its command line:
//   /s            show full screen
//   /p HWND       preview in the given window (/l HWND is the older spelling)
//   /c[:HWND]     configure, the dialog owned by HWND or by the foreground window
//   /a [HWND]     change the password
//   (nothing)     configure
// Switches may start with '/' or '-' and are matched ignoring case; the window
// handle may follow after a colon or blanks, as a decimal number.
struct CommandLine {
    enum class Mode { Show, Preview, Configure, ChangePassword };

    Mode mode = Mode::Configure;
    uintptr_t window = 0;  // 0: none given

    static CommandLine parse(const char* arguments);
};
