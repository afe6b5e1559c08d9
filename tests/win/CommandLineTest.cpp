/*
 * Feeds CommandLine::parse tables of argument strings and compares the mode and window number it
 * returns. The first table covers the spellings of each mode, the second the largest number that
 * fits a window handle.
 */
#include "programs/scr/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* arguments;
    CommandLine::Mode mode;
    // 0 is expected both where no number is given and where the number cannot be read.
    uintptr_t window;
};

TEST(CommandLine, ReadsEveryModeTheSystemStartsItIn) {
    using M = CommandLine::Mode;
    // Slash or dash, either letter case, outer blanks, and a blank or colon before the number all
    // read alike. An empty line or an unknown letter means Configure, while a bad number loses
    // only the window and keeps the mode.
    const Case cases[] = {
        {"/s", M::Show, 0},
        {"/S", M::Show, 0},
        {"-s", M::Show, 0},
        {"  /s  ", M::Show, 0},
        {"/p 1234", M::Preview, 1234},
        {"/P:1234", M::Preview, 1234},
        {"/l 65552", M::Preview, 65552},
        {"/c", M::Configure, 0},
        {"/c:4325", M::Configure, 4325},
        {"/C:4325", M::Configure, 4325},
        {"", M::Configure, 0},
        {"/a 77", M::ChangePassword, 77},
        {"/x", M::Configure, 0},
        {"/p", M::Preview, 0},
        {"/p notanumber", M::Preview, 0},
        {"/p 99999999999999999999", M::Preview, 0},
        {"/p 18446744073709551616", M::Preview, 0},
        {"/c:4294967295", M::Configure, 4294967295u},
    };
    for (const Case& c : cases) {
        CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.mode, c.mode) << c.arguments;
        EXPECT_EQ(line.window, c.window) << c.arguments;
    }
    EXPECT_EQ(CommandLine::parse(nullptr).mode, M::Configure);
}

// A handle is as wide as a pointer: the largest one of this module's width is
// read, one more is refused, on the 32-bit and the 64-bit module alike.
TEST(CommandLine, ReadsHandlesAsWideAsThisModulesPointers) {
    const bool wide = sizeof(uintptr_t) == 8;
    // 4294967296 is 2^32, one too many for 32 bits; 18446744073709551616 is 2^64, too many for
    // either width.
    const Case cases[] = {
        {"/p 4294967296", CommandLine::Mode::Preview, wide ? uintptr_t(4294967296u) : 0},
        {"/p 18446744073709551615", CommandLine::Mode::Preview, wide ? UINTPTR_MAX : 0},
        {"/c:18446744073709551616", CommandLine::Mode::Configure, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLine::parse(c.arguments).window, c.window) << c.arguments;
}

}  // namespace
