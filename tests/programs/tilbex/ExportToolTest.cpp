// tilbex export through its real command line, with a small stand-in for the
// web build's player page: the script goes in at the mark as a string that
// cannot end the page's script element, and what cannot be exported is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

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

// With --editor the page links to that museum's editor; only a web address
// is taken.
TEST_F(ExportToolTest, TheEditorsAddressGoesInAtItsMark) {
    writeWholeFile(work.file("player.html"),
                   "<script>const SCRIPT = /*TILBEX-SCRIPT*/\"\"; const EDITOR = /*TILBEX-EDITOR*/\"\";</script>");
    ToolRun r = run({"export", "44", "--out", "page.html", "--player", "player.html", "--editor",
                     "https://museum.example/tilbex/\"</script>"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = readWholeFile(work.file("page.html"));
    EXPECT_NE(page.find("const EDITOR = \"https://museum.example/tilbex/\\\"\\u003c/script>\";"), std::string::npos)
        << page;
    r = run({"export", "44", "--out", "plain.html", "--player", "player.html"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readWholeFile(work.file("plain.html")).find("const EDITOR = /*TILBEX-EDITOR*/\"\";"), std::string::npos);
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "museum.example"}) {
        r = run({"export", "44", "--out", "bad.html", "--player", "player.html", "--editor", address});
        EXPECT_EQ(r.status, 2) << address;
        EXPECT_NE(r.err.find("--editor needs the web address"), std::string::npos) << r.err;
    }
}

// The page reads its text as UTF-8: a script written on the desktop in the
// Windows code page has its upper bytes escaped as their characters, while a
// UTF-8 script keeps its bytes (and a line separator is escaped in it).
TEST_F(ExportToolTest, EightBitTextGoesInAsItsCharacters) {
    writeWholeFile(work.file("player.html"), kPlayer);
    const struct {
        const char* title;
        const char* literal;
    } cases[] = {
        {"Caf\xE9 \x93Noir\x94 \xA0\xFF", "Caf\\u00e9 \\u201cNoir\\u201d \\u00a0\\u00ff"},
        {"Caf\xC3\xA9 \xE2\x80\x9CNoir\xE2\x80\x9D", "Caf\xC3\xA9 \xE2\x80\x9CNoir\xE2\x80\x9D"},
        {"Line\xE2\x80\xA8sep", "Line\\u2028sep"},
        // Not UTF-8 (a lead byte without its follower): the bytes one by one.
        {"\xE2\x80\xA8 and \xC3", "\\u00e2\\u20ac\\u00a8 and \\u00c3"},
        // A byte Windows-1252 leaves empty stands for itself.
        {"odd \x81", "odd \\u0081"},
    };
    for (const auto& c : cases) {
        writeWholeFile(work.file("mine.tbs"), std::string("catalog# 100\ntitle ") + c.title + "\npaint 1\ncolor red\nend\n");
        ToolRun r = run({"export", "mine.tbs", "--out", "page.html", "--player", "player.html"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readWholeFile(work.file("page.html")),
                  std::string("<script>const SCRIPT = \"catalog# 100\\ntitle ") + c.literal +
                      "\\npaint 1\\ncolor red\\nend\\n\";</script>")
            << c.title;
    }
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
