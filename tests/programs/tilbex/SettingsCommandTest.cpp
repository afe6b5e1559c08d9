// tilbex settings: the painting and presentation the show finds, chosen by
// catalog number or title, and refused by a name the museum does not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test gets a fresh folder from the fixture, and its runs share the home inside it. What one
// settings run stores is therefore what the next run in that test reads, and nothing carries over
// to another test.
class SettingsCommandTest : public ::testing::Test {
protected:
    // The second argument is the home that keeps the settings, the third the folder the tool works
    // in.
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, work.file("home"), work.path()); }
    // The first painting the show starts, as its headless run reports it.
    std::string shown(const std::vector<std::string>& extra = {}) {
        // One tick is enough, because the first start is reported at tick 1. No painting is named
        // here, so the stored choice decides unless extra overrides it.
        std::vector<std::string> args{"show", "--headless", "--ticks", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // Cuts the line before the canvas, whose position may differ between runs. If nothing
        // started, find gives npos and the whole output is returned, which then shows up in the
        // failing comparison.
        return r.out.substr(0, r.out.find(" canvas"));
    }
    TempFolder work;
};

TEST_F(SettingsCommandTest, ThePaintingChosenIsTheOneTheShowStarts) {
    // printed is looked for in the output of settings, started at the beginning of the show's
    // first line. The last case names a playlist, so it leaves open which painting starts.
    const struct {
        std::vector<std::string> args;
        const char* printed;
        const char* started;
    } cases[] = {
        {{"--painting", "44"}, "painting      44 \"", "tick 1: start 44 \""},
        {{"--painting", "cyanotype"}, "painting      42 \"Cyanotype\"", "tick 1: start 42 \"Cyanotype\""},
        {{"--painting", "CYANOTYPE", "--presentation", "fullscreen"}, "presentation  fullscreen",
         "tick 1: start 42 \"Cyanotype\""},
        {{"--painting", "walk", "--presentation", "framed"}, "painting      0 \"Entire collection\"", "tick 1: start "},
    };
    // The order counts: all cases store into one home, and the last one leaves the playlist and
    // framed behind for the checks after the loop.
    for (const auto& c : cases) {
        std::vector<std::string> args{"settings"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The value of the first option, such as 44. Each case here has one, so index 2 exists.
        SCOPED_TRACE(args[2]);
        ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
        EXPECT_EQ(shown().compare(0, std::string(c.started).size(), c.started), 0) << shown();
    }
    // Kept: a plain run prints what was stored last.
    ToolRun now = run({"settings"});
    EXPECT_NE(now.out.find("painting      0 "), std::string::npos) << now.out;
    EXPECT_NE(now.out.find("presentation  framed"), std::string::npos) << now.out;
}

TEST_F(SettingsCommandTest, WrongNamesAreRefusedAndChangeNothing) {
    // A known choice is stored first, so that the end of the test can tell an untouched setting
    // from a changed or a default one.
    ASSERT_EQ(run({"settings", "--painting", "42"}).status, 0);
    const struct {
        std::vector<std::string> args;
        // 1 for a well-formed request the museum cannot meet, 2 for a command line that is wrong
        // in itself.
        int status;
        const char* message;
    } cases[] = {
        {{"--painting", "No Such Painting"}, 1, "there is no painting or playlist 'No Such Painting' in the museum"},
        {{"--painting", "12345"}, 1, "there is no painting or playlist '12345'"},
        {{"--presentation", "sideways"}, 2, "--presentation wants framed or fullscreen"},
        {{"--painting"}, 2, "--painting needs a value"},
        {{"44"}, 2, "settings takes only options"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"settings"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The message labels the case, since two of them have a single word and so no args[2].
        SCOPED_TRACE(c.message);
        ToolRun r = run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The 19 characters reach to the C of the title, which ties the number 42 to its painting.
    EXPECT_EQ(shown().compare(0, 19, "tick 1: start 42 \"C"), 0) << shown();
}

}  // namespace
