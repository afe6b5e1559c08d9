// tilbex show FILE --watch from the command line: what goes with it, and what
// it says where it cannot open its window. (The window itself is tested
// under Xvfb by tools/test.d/60-viewer.sh.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs the tool with argument lists and checks its exit status and error text. Google Test builds
// a new fixture for each test, so each starts with its own temporary folder and sees no file
// written by another.
class WatchOptionsTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, work.file("home"), work.path()); }
    TempFolder work;
};

// No case writes a.tbs, so the expected usage error has to come from the arguments alone, not from
// a failure to open the script.
TEST_F(WatchOptionsTest, WhatDoesNotGoWithWatchIsABadUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"show", "--watch"}, "--watch needs the script FILE to watch"},
        {{"show", "--watch", "--template", "44"}, "not a painting of the museum"},
        {{"show", "a.tbs", "--watch", "--saver"}, "does not go with --saver"},
        {{"show", "a.tbs", "--watch", "--root"}, "does not go with --root or --window-id"},
        {{"show", "a.tbs", "--watch", "--window-id", "0x400001"}, "does not go with --root or --window-id"},
        {{"show", "a.tbs", "--watch", "--framed"}, "does not go with --framed"},
        {{"show", "a.tbs", "--watch", "--fps"}, "does not go with --fps"},
        {{"show", "a.tbs", "--watch=yes"}, "--watch takes no value"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // A substring search, so the tool may put other text around the message.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    ToolRun help = run({"show", "--help"});
    EXPECT_NE(help.out.find("tilbex show FILE --watch"), std::string::npos);
}

// Both display variables are removed before the run, so the outcome is the same on a desktop as on
// a machine without one.
TEST_F(WatchOptionsTest, WithoutADisplayItSaysSoAndPointsToCheck) {
    writeWholeFile(work.file("a.tbs"), "catalog# 100\ntitle A\n");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ToolRun r = run({"show", "a.tbs", "--watch"});
    // Status 3 tells a missing display from the bad usage above, which gives 2.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'tilbex check a.tbs'"), std::string::npos) << r.err;
}

}  // namespace
