/*
 * Parses a table of argument strings and compares the mode and window number read from each.
 */
#include "win/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* arguments;
    CommandLine::Mode mode;
    uintptr_t window;
};

TEST(CommandLine, ReadsEveryModeTheSystemStartsItIn) {
    using M = CommandLine::Mode;
    // Either prefix, either letter case, and a space or colon before the number are accepted. A
    // missing, unreadable or overflowing number leaves the mode as read and gives window 0.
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
    };
    for (const Case& c : cases) {
        CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.mode, c.mode) << c.arguments;
        EXPECT_EQ(line.window, c.window) << c.arguments;
    }
    // A null string is read like an empty one.
    EXPECT_EQ(CommandLine::parse(nullptr).mode, M::Configure);
}

}  // namespace
