// tilbex export through its real command line, with a small stand-in for the
// web build's player page: the script goes in at the mark as a string that
// cannot end the page's script element, and what cannot be exported is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/tools/RunTool.h"

namespace {

const char kPlayer[] = "<script>const SCRIPT = /*TILBEX-SCRIPT*/\"\";</script>";

class ExportToolTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, work.file("home"), work.path()); }
    TempFolder work;
};

TEST_F(ExportToolTest, TheScriptGoesInAtTheMarkEscaped) {
    writeWholeFile(work.file("player.html"), kPlayer);
    writeWholeFile(work.file("mine.tbs"),
                   "catalog# 100\ntitle Quote \" and </script> \\ here\npaint 1\ncolor red\nend\n");
    ToolRun r = run({"export", "mine.tbs", "--out", "page.html", "--player", "player.html"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readWholeFile(work.file("page.html")),
              "<script>const SCRIPT = \"catalog# 100\\ntitle Quote \\\" and \\u003c/script> \\\\ here\\npaint 1\\n"
              "color red\\nend\\n\";</script>");

    // A painting of the museum by its catalog number carries its own script.
    r = run({"export", "44", "--out", "museum.html", "--player", "player.html"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readWholeFile(work.file("museum.html")).find("Carnival Glass"), std::string::npos);
}

TEST_F(ExportToolTest, WhatCannotBeExportedIsRefusedAndNoPageIsWritten) {
    writeWholeFile(work.file("player.html"), kPlayer);
    writeWholeFile(work.file("other.html"), "<p>no mark</p>");
    writeWholeFile(work.file("broken.tbs"), "catalog# 100\ntitle Broken\npaint 1\ncolour red\nend\n");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"export", "0", "--out", "x.html", "--player", "player.html"}, 1, "a playlist"},
        {{"export", "broken.tbs", "--out", "x.html", "--player", "player.html"}, 1, "Error in line 4"},
        {{"export", "44", "--out", "x.html", "--player", "missing.html"}, 1, "cannot read the player page"},
        {{"export", "44", "--out", "x.html", "--player", "other.html"}, 1, "not the player page"},
        {{"export", "44"}, 2, "--out"},
        // Where the page cannot go, the system's reason is said.
        {{"export", "44", "--out", "no-folder/x.html", "--player", "player.html"}, 1,
         "no-folder/x.html: cannot write the page: No such file or directory"},
    };
    for (const auto& c : cases) {
        ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(readWholeFile(work.file("x.html")), "");
    }
}

}  // namespace
