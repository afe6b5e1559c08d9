// How the tool puts a picture, a GIF or a film in place: made fresh beside
// it, never through a link planted there, replacing the file whole with its
// mode kept and its link followed, and never left behind by a stopped run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kFixtures = std::string(TILBEX_FIXTURES) + "/tools/";

class OutputFileTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, work.file("home"), work.path()); }
    std::string file(const std::string& name) const { return work.file(name); }
    std::vector<std::string> names() const {
        std::vector<std::string> out = work.entries();
        out.erase(std::remove(out.begin(), out.end(), "home"), out.end());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The tool started in the work folder, its output thrown away.
    pid_t start(const std::vector<std::string>& args) {
        pid_t child = ::fork();
        if (child == 0) {
            int none = ::open("/dev/null", O_RDWR);
            if (none < 0 || ::chdir(work.path().c_str()) != 0) ::_exit(127);
            ::dup2(none, 0);
            ::dup2(none, 1);
            ::dup2(none, 2);
            ::setenv("TILBEX_HOME", work.file("home").c_str(), 1);
            std::vector<std::string> copy = args;
            std::string tool = TILBEX_TOOL;
            std::vector<char*> argv{&tool[0]};
            for (std::string& a : copy) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            ::execv(tool.c_str(), argv.data());
            ::_exit(127);
        }
        return child;
    }
    static mode_t modeOf(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static bool isLink(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    TempFolder work;
};

// The name the tool once wrote first, planted as a link to a file of
// someone else's: nothing is written through it.
TEST_F(OutputFileTest, ALinkPlantedBesideTheOutputIsNeverFollowed) {
    writeWholeFile(file("victim.txt"), "precious");
    for (const char* out : {"out.png", "out.gif"}) {
        SCOPED_TRACE(out);
        ASSERT_EQ(::symlink("victim.txt", file(std::string(out) + ".partial").c_str()), 0);
        ToolRun r = run({"render", kFixtures + "short.tbs", "--out", out, "--size", "16x16", "--frame", "3"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readWholeFile(file("victim.txt")), "precious");
        EXPECT_FALSE(isLink(file(out)));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"out.gif", "out.gif.partial", "out.png", "out.png.partial",
                                                 "victim.txt"}));
}

// Replacing an output: the mode stays; a link is followed to its file,
// which is replaced whole, and stays a link (also a link to a file that is
// not there yet). A folder or a device is not replaced by a file.
TEST_F(OutputFileTest, AReplacedOutputKeepsItsModeAndItsLink) {
    ASSERT_EQ(::mkdir(file("pictures").c_str(), 0700), 0);
    const struct {
        const char* out;
        const char* target;  // what `out` links to, or null for a plain file
        mode_t mode;         // of the file there before, 0 for none
    } cases[] = {
        {"private.png", nullptr, 0600},
        {"private.gif", nullptr, 0640},
        {"linked.png", "pictures/linked.png", 0644},
        {"linked.ppm", "pictures/linked.ppm", 0600},
        {"dangling.png", "pictures/new.png", 0},
        {"chain.gif", "linked.gif", 0},  // a link to a link to pictures/chain.gif
    };
    ASSERT_EQ(::symlink("pictures/chain.gif", file("linked.gif").c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const std::string real = file(c.target ? c.target : c.out);
        if (c.target) ASSERT_EQ(::symlink(c.target, file(c.out).c_str()), 0);
        if (c.mode) {
            writeWholeFile(real, "old");
            ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
        }
        ToolRun r = run({"render", kFixtures + "short.tbs", "--out", c.out, "--size", "16x16", "--frame", "2"});
        ASSERT_EQ(r.status, 0) << r.err;
        if (c.target) EXPECT_TRUE(isLink(file(c.out)));
        std::string end = std::string(c.out) == "chain.gif" ? file("pictures/chain.gif") : real;
        std::string bytes = readWholeFile(end);
        EXPECT_TRUE(bytes.compare(0, 4, "\x89PNG") == 0 || bytes.compare(0, 3, "GIF") == 0 ||
                    bytes.compare(0, 2, "P6") == 0)
            << bytes.substr(0, 8);
        if (c.mode) EXPECT_EQ(modeOf(end), c.mode);
    }
    EXPECT_EQ(TempFolder::list(file("pictures")).size(), 4u);  // linked x2, new, chain: no temporaries

    ASSERT_EQ(::mkdir(file("folder.png").c_str(), 0700), 0);
    ToolRun folder = run({"render", kFixtures + "short.tbs", "--out", "folder.png", "--size", "8x8"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("folder.png: it is a folder"), std::string::npos) << folder.err;
    ASSERT_EQ(::symlink("/dev/null", file("null.png").c_str()), 0);
    ToolRun device = run({"render", kFixtures + "short.tbs", "--out", "null.png", "--size", "8x8"});
    EXPECT_EQ(device.status, 1);
    EXPECT_NE(device.err.find("null.png: it is not a plain file"), std::string::npos) << device.err;
}

// Four runs writing one name at once each make their own temporary file:
// all succeed, and one whole picture is left.
TEST_F(OutputFileTest, RunsWritingOneNameAtOnceAllSucceed) {
    std::vector<pid_t> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(start({"render", kFixtures + "short.tbs", "--out", "same.png", "--size", "64x64", "--frame",
                              "20", "--seed", std::to_string(i)}));
    for (pid_t child : runs) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(names(), std::vector<std::string>{"same.png"});
    EXPECT_EQ(pngSize(readWholeFile(file("same.png"))), std::make_pair(64u, 64u));
}

// SIGTERM or SIGINT while a GIF is written: its temporary file goes, the old
// GIF stays, and the tool ends by that signal.
TEST_F(OutputFileTest, AStoppedRunLeavesNothingBehind) {
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        writeWholeFile(file("long.gif"), "the old GIF");
        pid_t child = start({"render", kFixtures + "endless.tbs", "--out", "long.gif", "--size", "64x48", "--frame",
                             "100000"});
        // Wait for the temporary file, the sign that writing has begun.
        for (int i = 0; i < 3000 && names().size() < 2; ++i) ::usleep(10000);
        ASSERT_EQ(names().size(), 2u);
        ::kill(child, number);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
        EXPECT_EQ(names(), std::vector<std::string>{"long.gif"});
        EXPECT_EQ(readWholeFile(file("long.gif")), "the old GIF");
    }
}

// Films are 4:2:0: an odd size is refused with the reason before anything
// is made (a GIF takes it).
TEST_F(OutputFileTest, AFilmOfAnOddSizeIsRefused) {
    ToolRun odd = run({"render", kFixtures + "short.tbs", "--out", "odd.mp4", "--size", "321x241"});
    EXPECT_EQ(odd.status, 2);
    EXPECT_NE(odd.err.find("321x241 is not; try 320x240"), std::string::npos) << odd.err;
    EXPECT_EQ(names(), std::vector<std::string>{});
    ToolRun gif = run({"render", kFixtures + "short.tbs", "--out", "odd.gif", "--size", "33x21", "--frame", "2"});
    EXPECT_EQ(gif.status, 0) << gif.err;
}

}  // namespace
