// tilbex measure: the figures a painter compares before and after a change,
// read off fixtures whose every frame is known.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kFixtures = std::string(TILBEX_FIXTURES) + "/tools/";

class MeasureToolTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, work.file("home"), work.path()); }
    TempFolder work;
};

// Fixed lines: catalog, seed, frames, seconds, dark share, mean motion, hues.
TEST_F(MeasureToolTest, FiguresOfKnownFrames) {
    struct Case {
        const char* fixture;
        const char* line;
    } cases[] = {
        // Fifty frames at level 16 and fifty at 128: half dark, one change of
        // 112 levels spread over the 99 changes between frames.
        {"dusk-and-grey.tbs", "104         7    100     2.0   50.0    1.13  grey 50, black 50\n"},
        // 0x204060: mean level 64, hue 210 degrees.
        {"azure.tbs", "105         7    100     2.0    0.0    0.00  azure 100\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ToolRun r = run({"measure", kFixtures + c.fixture, "--seeds", "7", "--size", "8x6"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
}

// A painting that draws random numbers measures alike for one seed and
// differently for another; the curves are drawn for every painting given.
TEST_F(MeasureToolTest, SeedsRepeatAndCurvesAreDrawn) {
    ToolRun r = run({"measure", kFixtures + "random-pause.tbs", kFixtures + "azure.tbs", "--seeds", "1,29000,1",
                     "--size", "8x6", "--curves", "curves.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 8u) << r.out;  // a heading, six runs, the picture
    auto figures = [](const std::string& line) { return line.substr(13); };
    EXPECT_EQ(figures(lines[1]), figures(lines[3])) << "seed 1 twice";
    EXPECT_NE(figures(lines[1]), figures(lines[2])) << "seeds 1 and 29000";
    EXPECT_EQ(lines[7], "curves.png: the curves of 2 paintings");
    struct stat st;
    ASSERT_EQ(::stat(work.file("curves.png").c_str(), &st), 0);
    EXPECT_GT(st.st_size, 100);
}

TEST_F(MeasureToolTest, BadUsageAndBrokenPaintings) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"measure", "--seeds", "1,,2"}, 2, "--seeds wants whole numbers separated by commas"},
        {{"measure", "--seeds", "1,"}, 2, "--seeds wants whole numbers separated by commas"},
        {{"measure", "--seeds", "x"}, 2, "--seeds wants whole numbers separated by commas"},
        {{"measure", "--curves", "c.jpg"}, 2, "--curves must end in .png or .ppm"},
        {{"measure", "missing.tbs"}, 1, "missing.tbs"},
        {{"measure", kFixtures + "error.tbs", "--curves", "c.png"}, 1, "Error in line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    struct stat st;
    EXPECT_NE(::stat(work.file("c.png").c_str(), &st), 0) << "no curves of a painting that never ran";
}

}  // namespace
