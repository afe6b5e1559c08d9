#pragma once

// A line about what the configuration interface did, on the standard output,
// when the environment variable TILBEX_UI_TRACE is set (tests read it from
// outside the process); nothing otherwise.
void uiTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
