#include "programs/scr/CommandLine.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A decimal window handle after optional blanks or a colon; 0 when there is none
// or when it does not fit a handle.
uintptr_t readWindow(const char* p) {
    while (isBlank(*p) || *p == ':') ++p;
    uintptr_t value = 0;
    bool any = false;
    while (*p >= '0' && *p <= '9') {
        // Refused before it is multiplied: on 64-bit Windows a handle is as
        // wide as the arithmetic, so the overflow would otherwise wrap.
        const auto digit = static_cast<uintptr_t>(*p - '0');
        if (value > (UINTPTR_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
        any = true;
        ++p;
    }
    return any ? value : 0;
}

}  // namespace

CommandLine CommandLine::parse(const char* arguments) {
    CommandLine line;
    if (!arguments) return line;
    const char* p = arguments;
    while (isBlank(*p)) ++p;
    if (*p == '/' || *p == '-') ++p;
    switch (*p) {
    case 's': case 'S':
        line.mode = Mode::Show;
        break;
    case 'p': case 'P': case 'l': case 'L':
        line.mode = Mode::Preview;
        line.window = readWindow(p + 1);
        break;
    case 'a': case 'A':
        line.mode = Mode::ChangePassword;
        line.window = readWindow(p + 1);
        break;
    case 'c': case 'C':
        line.mode = Mode::Configure;
        line.window = readWindow(p + 1);
        break;
    default:
        line.mode = Mode::Configure;
        break;
    }
    return line;
}
