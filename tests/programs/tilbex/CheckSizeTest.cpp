// tilbex check --size: a painting is compiled for the size asked, and one
// that does not fit the compile budget there is reported with the size as
// the cause when it fits at a smaller one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/CompileBudget.h"
#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/LimitScripts.h"
#include "tests/support/TempFolder.h"

namespace {

// The cheapest map to build: a Fourier function of one constant element.
const char kAttractor[] =
    "attractor 2\nenergy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\ndivergence fourier\n"
    "angle 0\nfocus 0 0\noffset 0 0\nscale 1 1\nsaturation 1\nmatrix 1 x 1\n0.5\n";

// `count` attractors in one paint block; the line of the first that does not
// fit at width x height goes to `failing`.
std::string attractors(int count, uint32_t width, uint32_t height, int& failing) {
    std::string text = limits::passport() + "paint 1\n";
    const uint64_t fit = CompileBudget::kMaxBytes / CompileBudget::attractorBytes(width, height);
    failing = 0;
    for (int i = 0; i < count; ++i) {
        if (uint64_t(i) == fit) failing = limits::countLines(text) + 1;
        text += kAttractor;
    }
    return text + "end\n";
}

class CheckSizeTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, work.file("home"), work.path()); }
    TempFolder work;
};

TEST_F(CheckSizeTest, APaintingThatFitsSmallAndNotFullScreenNamesTheSize) {
    // 118 attractors fit at 1920 x 1080, 532 at 640 x 480.
    int failing = 0;
    writeWholeFile(work.file("many.tbs"), attractors(130, 1920, 1080, failing));
    ASSERT_GT(failing, 0);

    ToolRun small = run({"check", "many.tbs"});
    EXPECT_EQ(small.status, 0) << small.out;
    EXPECT_EQ(small.out, "many.tbs: ok 100 \"Test\"\n");

    ToolRun full = run({"check", "many.tbs", "--size", "1920x1080"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "many.tbs: Error in line " + std::to_string(failing) +
                            ": bad parameter attractor (at 1920x1080 it needs more than the 256 MB a compilation "
                            "may use; it compiles at 960x540 and smaller sizes)\n");
}

TEST_F(CheckSizeTest, APaintingPastTheBudgetAtEverySizeSaysSoAndOtherErrorsStayAsTheyAre) {
    // Thirty fades of 15000 frames: 345 MB of tables on any canvas.
    std::string fades = limits::passport() + "scene 1\n";
    for (int i = 0; i < 30; ++i) fades += limits::kLongFade;
    writeWholeFile(work.file("fades.tbs"), fades + "end\n");
    writeWholeFile(work.file("typo.tbs"), limits::passport() + "paint 1\npause many\nend\n");
    writeWholeFile(work.file("fine.tbs"), limits::passport() + "paint 1\npause 2\nend\n");

    ToolRun r = run({"check", "fades.tbs", "typo.tbs", "fine.tbs", "--size", "1920x1080"});
    EXPECT_EQ(r.status, 1);
    const int fadeLine = 3 + 23 * 4 + 1;  // the 24th fade does not fit
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "fades.tbs: Error in line " + std::to_string(fadeLine) +
                                    ": bad parameter fade-out (it needs more than the 256 MB a compilation may use "
                                    "at 1920x1080 and still at 120x67)",
                                "typo.tbs: Error in line 4: invalid or missed number many",
                                "fine.tbs: ok 100 \"Test\"",
                            }));
}

}  // namespace
