#pragma once
#include <windows.h>

#include <cstdio>

#include "ui/Geometry.h"

// What the probes of a running module print: a line for each check ("ok" or
// "FAIL"), and their exit codes (0 when every check holds, 1 when one
// fails, 2 when a window is missing).
namespace ProbeChecks {

inline int failures = 0;

inline void expectBox(const char* what, const Box& actual, const Box& expected) {
    const bool same = actual == expected;
    std::printf("%s %s: (%d,%d %dx%d)", same ? "ok  " : "FAIL", what, actual.x, actual.y, actual.width,
                actual.height);
    if (!same) std::printf(" expected (%d,%d %dx%d)", expected.x, expected.y, expected.width, expected.height);
    std::printf("\n");
    if (!same) ++failures;
}

inline void expectTrue(const char* what, bool holds) {
    std::printf("%s %s\n", holds ? "ok  " : "FAIL", what);
    if (!holds) ++failures;
}

inline int finish() {
    std::fflush(stdout);
    return failures ? 1 : 0;
}

inline int missing(const char* what) {
    std::printf("MISSING %s\n", what);
    std::fflush(stdout);
    return 2;
}

inline bool isOurs(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// A visible top-level dialog of another process with this caption.
inline HWND findDialog(const char* caption) {
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, "#32770", caption)) != nullptr)
        if (!isOurs(w) && IsWindowVisible(w)) return w;
    return nullptr;
}

}  // namespace ProbeChecks
