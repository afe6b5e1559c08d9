/*
 * Prints formatted trace lines to standard output, looking up the environment variable on first
 * use and keeping the answer.
 */
#include "ui/win/UiTrace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace {
// -1 not looked at yet, 0 off, 1 on.
volatile LONG gTracing = -1;
}  // namespace

void uiTrace(const char* format, ...) {
    if (gTracing < 0) InterlockedExchange(&gTracing, GetEnvironmentVariableA("TILBEX_UI_TRACE", nullptr, 0) ? 1 : 0);
    if (!gTracing) return;
    char line[512];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 511 characters plus the terminator.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::printf("%s\n", line);
    std::fflush(stdout);
}
