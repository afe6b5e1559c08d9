// The script file of `tilbex show FILE --watch` as the live preview's text:
// what the preview's poll sees while an editor saves the file in its ways.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "frontend/WatchedScript.h"
#include "tests/support/TempFolder.h"
#include "ui/TextDigest.h"

namespace {

const std::string kFirst = "catalog# 100\ntitle First\n";
const std::string kSecond = "catalog# 100\ntitle Second, longer\n";

uint32_t digestOf(const char* text) { return ::textDigest(text); }

class WatchedScriptTest : public ::testing::Test {
protected:
    WatchedScriptTest() : script(work.file("painting.tbs"), [this] { return now; }) {
        writeWholeFile(path(), kFirst);
    }
    std::string path() const { return work.file("painting.tbs"); }
    std::string text() {
        std::string t;
        EXPECT_TRUE(script.fetchText(t));
        return t;
    }
    // One poll of the preview: the digest, then whether to wait.
    struct Poll {
        uint32_t digest;
        bool waiting;
    };
    Poll poll() {
        now += 250;
        uint32_t d = script.textDigest();
        return Poll{d, script.typedRecently()};
    }

    TempFolder work;
    uint64_t now = 1000;
    WatchedScript script;
};

TEST_F(WatchedScriptTest, ASaveInPlaceIsCompiledAtThePollAfterTheOneThatSawIt) {
    Poll first = poll();
    EXPECT_EQ(first.digest, digestOf(kFirst.c_str()));
    EXPECT_FALSE(first.waiting);
    EXPECT_EQ(text(), kFirst);

    writeWholeFile(path(), kSecond);
    Poll saw = poll();
    EXPECT_EQ(saw.digest, digestOf(kSecond.c_str()));
    EXPECT_TRUE(saw.waiting);
    Poll next = poll();
    EXPECT_EQ(next.digest, saw.digest);
    EXPECT_FALSE(next.waiting);
    EXPECT_EQ(text(), kSecond);
    EXPECT_EQ(script.problem(), ScriptFile::Problem::None);
}

TEST_F(WatchedScriptTest, AFileStillBeingWrittenIsWaitedFor) {
    poll();
    // Half of the new text, then all of it: each look that finds a new text waits.
    writeWholeFile(path(), kSecond.substr(0, 20));
    EXPECT_TRUE(poll().waiting);
    writeWholeFile(path(), kSecond);
    Poll whole = poll();
    EXPECT_TRUE(whole.waiting);
    EXPECT_FALSE(poll().waiting);
    EXPECT_EQ(whole.digest, digestOf(kSecond.c_str()));
    EXPECT_EQ(text(), kSecond);
}

TEST_F(WatchedScriptTest, ASaveByRenameKeepsTheLastTextWhileTheFileIsAway) {
    Poll before = poll();
    // The editor moves the old file away and writes the new one in its place.
    ASSERT_EQ(std::rename(path().c_str(), work.file("painting.tbs~").c_str()), 0);
    for (int i = 0; i < 8; ++i) {
        Poll away = poll();
        EXPECT_EQ(away.digest, before.digest);
        EXPECT_TRUE(away.waiting);
    }
    uint64_t since = 0;
    EXPECT_EQ(script.problem(&since), ScriptFile::Problem::Missing);
    EXPECT_EQ(since, 1500u);
    EXPECT_EQ(script.lastingProblem(2000), ScriptFile::Problem::None);
    EXPECT_EQ(script.lastingProblem(1750), ScriptFile::Problem::Missing);
    EXPECT_EQ(text(), kFirst);

    writeWholeFile(work.file(".painting.tbs.swp"), kSecond);
    ASSERT_EQ(std::rename(work.file(".painting.tbs.swp").c_str(), path().c_str()), 0);
    Poll back = poll();
    EXPECT_EQ(back.digest, digestOf(kSecond.c_str()));
    EXPECT_TRUE(back.waiting);
    EXPECT_FALSE(poll().waiting);
    EXPECT_EQ(script.problem(), ScriptFile::Problem::None);
}

TEST_F(WatchedScriptTest, ATouchOrTheSameTextIsNoChange) {
    Poll before = poll();
    // Newer times, a new file of the same text: nothing to compile.
    timespec times[2] = {{0, UTIME_NOW}, {12345, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path().c_str(), times, 0), 0);
    EXPECT_FALSE(poll().waiting);
    writeWholeFile(work.file("copy"), kFirst);
    ASSERT_EQ(std::rename(work.file("copy").c_str(), path().c_str()), 0);
    Poll after = poll();
    EXPECT_FALSE(after.waiting);
    EXPECT_EQ(after.digest, before.digest);
}

TEST_F(WatchedScriptTest, WhatCannotBeReadKeepsTheLastTextAndAnEmptyFileIsAnEmptyText) {
    poll();
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        ScriptFile::Problem problem;
    } cases[] = {
        {"too large", [](const std::string& p) { writeWholeFile(p, std::string(70000, '#')); },
         ScriptFile::Problem::TooLarge},
        {"a folder", [](const std::string& p) { ::unlink(p.c_str()), ::mkdir(p.c_str(), 0700); },
         ScriptFile::Problem::NotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(path());
        Poll p = poll();
        EXPECT_TRUE(p.waiting);
        EXPECT_EQ(p.digest, digestOf(kFirst.c_str()));
        EXPECT_EQ(script.problem(), c.problem);
        EXPECT_EQ(text(), kFirst);
        TempFolder::removeTree(path());
        writeWholeFile(path(), kFirst);
        // Back as it was, a poll after the last that could not read it.
        Poll back = poll();
        EXPECT_FALSE(back.waiting);
        EXPECT_EQ(back.digest, digestOf(kFirst.c_str()));
        EXPECT_EQ(script.problem(), ScriptFile::Problem::None);
    }

    // Emptied: the empty text, which the preview does not compile.
    writeWholeFile(path(), "");
    Poll empty = poll();
    EXPECT_EQ(empty.digest, 0u);
    EXPECT_EQ(text(), "");

    // A text ends at its first NUL.
    writeWholeFile(path(), std::string("title A\0junk", 12));
    poll();
    EXPECT_EQ(text(), "title A");

    // A file that has never been read has no text.
    WatchedScript missing(work.file("none.tbs"), [this] { return now; });
    std::string none = "x";
    EXPECT_FALSE(missing.fetchText(none));
    EXPECT_EQ(none, "");
    EXPECT_EQ(missing.problem(), ScriptFile::Problem::Missing);
}

}  // namespace
