// The user's painting file is outside input: anything may stand at its
// path. Whatever it is, the museum is built with the rest of its catalog, the
// file is skipped unless it holds a painting, and nothing hangs or reads
// without bound.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "collection/Museum.h"
#include "collection/ScriptFile.h"
#include "collection/ScriptResource.h"
#include "engine/Pattern.h"
#include "script/Template.h"
#include "tests/support/TestMuseum.h"

namespace {

const std::string kCollection = paintingScript("41", "First") + "#------\r\n" + paintingScript("42", "Second");
constexpr uint32_t kWithoutUserPainting = 4;  // the two playlists and the two paintings

uint32_t rebuiltCount() {
    Museum::release();
    return Museum::instance()->count();
}

// Runs `check` in a child process without the privileges of root, where file
// permissions hold; answers its exit status (0 when every check held).
int asUnprivilegedUser(const std::function<bool()>& check) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class UserFileHostile : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.setText(ScriptResource::kPrelude, "set red to 0xFF0000\r\n");
        fixture.setText(ScriptResource::kCollection, kCollection);
        path = TestMuseum::userPath();
        ::unlink(path.c_str());
    }
    void TearDown() override { TempFolder::removeTree(path); }

    TestMuseum fixture;
    std::string path;
};

TEST_F(UserFileHostile, WhatCannotBeAPaintingIsSkipped) {
    const std::string good = paintingScript("600", "Mine");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"several megabytes with a good passport at the start",
         [&](const std::string& p) { writeWholeFile(p, good + "#" + std::string(5 << 20, 'x') + "\r\n"); }},
        {"one byte over the largest script",
         [&](const std::string& p) {
             writeWholeFile(p, good + "#" + std::string(ScriptFile::kMaxBytes - good.size() - 2, 'x') + "\r\n");
         }},
        {"a NUL first", [&](const std::string& p) { writeWholeFile(p, std::string(1, '\0') + good); }},
        {"only line ends", [](const std::string& p) { writeWholeFile(p, std::string(60000, '\n')); }},
        {"a link to itself", [](const std::string& p) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); }},
        {"a link to nothing", [](const std::string& p) { ASSERT_EQ(::symlink((p + ".gone").c_str(), p.c_str()), 0); }},
        {"a link to a folder", [](const std::string& p) { ASSERT_EQ(::symlink("/", p.c_str()), 0); }},
        // Devices that never end: they are not files, and are not read.
        {"an endless device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
        {"a random device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/urandom", p.c_str()), 0); }},
        // A file that opens but cannot be read.
        {"a file whose reading fails", [](const std::string& p) { ASSERT_EQ(::symlink("/proc/self/mem", p.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::removeTree(path);
        c.make(path);
        EXPECT_EQ(rebuiltCount(), kWithoutUserPainting);
        EXPECT_EQ(Museum::instance()->find(600), nullptr);
    }
}

TEST_F(UserFileHostile, AFileWithoutReadPermissionIsSkipped) {
    writeWholeFile(path, paintingScript("600", "Mine"));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(fixture.folder().c_str(), 0755), 0);
    EXPECT_EQ(asUnprivilegedUser([] {
                  std::string text;
                  return ScriptFile::read(TestMuseum::userPath(), text) == ScriptFile::Problem::Unreadable &&
                         rebuiltCount() == kWithoutUserPainting && !Museum::instance()->find(600) &&
                         Museum::instance()->find(41);
              }),
              0);
    // The same file, readable, joins the catalog.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(rebuiltCount(), kWithoutUserPainting + 1);
}

// A file that holds a painting and then anything at all: the painting ends
// at the first NUL and is shown like any other.
TEST_F(UserFileHostile, APaintingFollowedByANulAndBinaryIsShown) {
    std::string junk;
    for (int i = 0; i < 4000; ++i) junk.push_back(char((i * 167 + 13) & 0xFF));
    writeWholeFile(path, paintingScript("600", "Mine") + std::string(1, '\0') + junk);
    EXPECT_EQ(rebuiltCount(), kWithoutUserPainting + 1);
    Template* mine = Museum::instance()->find(600);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isEnabled());
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    std::unique_ptr<Pattern> p(mine->createPattern(buffer));
    ASSERT_NE(p, nullptr);
    int frames = 0;
    while (frames < 10 && p->advance()) p->paint(), ++frames;
    EXPECT_EQ(frames, 1);
}

}  // namespace
