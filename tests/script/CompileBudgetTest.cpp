// A compilation builds at most CompileBudget::kMaxBytes of divergence maps,
// channel tables and effect tables. A script that asks for more fails on the
// statement that does not fit, like any compile error, and nothing of it stays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "script/CompileBudget.h"
#include "script/ErrorMessage.h"
#include "script/MessageId.h"
#include "script/ScriptSource.h"
#include "ScriptTestSupport.h"
#include "tests/support/LimitScripts.h"

namespace {

using scripttest::errorOf;
using scripttest::script;
using scripttest::withPassport;

constexpr uint64_t kFade15000 = 3ull * 256 * 15000;  // 11,520,000 bytes

const std::string kFade = limits::kLongFade;
const std::string kFlash = limits::kLongFlash;
// The cheapest map to build: a Fourier function of one constant element.
const std::string kAttractor =
    "attractor 2\nenergy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\ndivergence fourier\n"
    "angle 0\nfocus 0 0\noffset 0 0\nscale 1 1\nsaturation 1\nmatrix 1 x 1\n0.5\n";

int lines(const std::string& text) { return limits::countLines(text); }

int runFrames(Pattern& p, int frames) {
    int n = 0;
    while (n < frames && p.advance()) p.paint(), ++n;
    return n;
}

TEST(CompileBudget, SizesOfWhatIsBuilt) {
    EXPECT_EQ(CompileBudget::attractorBytes(640, 480), 640u * 480u + 3u * 65536u);
    EXPECT_EQ(CompileBudget::attractorBytes(0, 0), 3u * 65536u);
    EXPECT_EQ(CompileBudget::fadeOutBytes(15000), kFade15000);
    EXPECT_EQ(CompileBudget::fadeOutBytes(1), 0u);  // no tables below 2 frames
    EXPECT_EQ(CompileBudget::fadeOutBytes(2), 1536u);
    EXPECT_EQ(CompileBudget::flashBytes(2), 0u);  // nor below 3 for a flash
    EXPECT_EQ(CompileBudget::flashBytes(3), 2304u);
    EXPECT_EQ(CompileBudget::kMaxBytes, 256u << 20);

    CompileBudget budget;
    EXPECT_TRUE(budget.take(CompileBudget::kMaxBytes - 1));
    EXPECT_TRUE(budget.take(1));
    EXPECT_FALSE(budget.exceeded());
    EXPECT_FALSE(budget.take(1));
    EXPECT_TRUE(budget.exceeded());
    EXPECT_EQ(budget.used(), CompileBudget::kMaxBytes);
    budget.reset();
    EXPECT_FALSE(budget.exceeded());
    EXPECT_FALSE(budget.take(CompileBudget::kMaxBytes + 1));
    EXPECT_TRUE(budget.exceeded());
    EXPECT_EQ(budget.used(), 0u);
}

// 23 fades of 15000 frames and one attractor whose map takes the rest of the
// budget to the byte on a buffer of 2048 x 1601 pixels; one row more is 2048
// bytes too many.
TEST(CompileBudget, AScriptThatFillsTheBudgetToTheByteRunsAndOneByteMoreFails) {
    std::string scene = "scene 1\n";
    for (int i = 0; i < 23; ++i) scene += kFade;
    scene += "end\n";
    const std::string text = withPassport(scene + "paint 1\n" + kAttractor + "end\n");
    const uint32_t attractorLine = uint32_t(lines(withPassport(scene + "paint 1\n")) + 1);
    ASSERT_EQ(23 * kFade15000 + CompileBudget::attractorBytes(2048, 1601), CompileBudget::kMaxBytes);

    auto t = script(text);
    {
        DisplayBuffer buffer(Rect{0, 0, 2048, 1602});
        EXPECT_EQ(t->createPattern(buffer), nullptr);
        auto e = errorOf(*t);
        EXPECT_EQ(e.code, MessageId::kBadParameter);
        EXPECT_EQ(e.line, attractorLine);
        EXPECT_EQ(e.word, "attractor");
        EXPECT_EQ(wordError(t->lastError()),
                  "Error in line " + std::to_string(attractorLine) + ": bad parameter attractor");
    }
    // The budget is per compilation: the same template, compiled next for
    // the buffer that it fits, runs as written.
    DisplayBuffer buffer(Rect{0, 0, 2048, 1601});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    ASSERT_NE(p, nullptr) << wordError(t->lastError());
    EXPECT_EQ(t->budget().used(), CompileBudget::kMaxBytes);
    EXPECT_EQ(t->lastError(), nullptr);
    EXPECT_EQ(runFrames(*p, 3), 3);
    p->restart();
    EXPECT_EQ(runFrames(*p, 3), 3);
}

// The largest script of 15000-frame effects would ask for about 15 GB of
// fades or 6 GB of flashes: the first one past the budget fails the
// compilation, with the statement's line and its first word as written.
TEST(CompileBudget, TheLargestScriptOfLongEffectsStopsAtTheFirstThatDoesNotFit) {
    struct Case {
        const char* name;
        std::string statement;
        uint64_t bytes;
    } cases[] = {
        {"fade-out", kFade, CompileBudget::fadeOutBytes(15000)},
        {"Flash", "Flash" + kFlash.substr(5), CompileBudget::flashBytes(15000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> starts;
        const std::string text = limits::largestScriptOf("scene", c.statement, &starts);
        const size_t fit = size_t(CompileBudget::kMaxBytes / c.bytes);
        ASSERT_GT(starts.size(), fit + 1);
        auto t = script(text);
        ASSERT_TRUE(t->isEnabled());
        DisplayBuffer buffer(Rect{0, 0, 16, 16});
        EXPECT_EQ(t->createPattern(buffer), nullptr);
        auto e = errorOf(*t);
        EXPECT_EQ(e.code, MessageId::kBadParameter);
        EXPECT_EQ(e.line, uint32_t(starts[fit]));
        EXPECT_EQ(e.word, c.name);
        EXPECT_EQ(t->budget().used(), fit * c.bytes);
    }
}

// As many attractors as fit in the largest script: all of them on a small
// buffer, where they stay well within the budget. On a screen so large that
// one map alone would pass the budget, the first attractor fails before its
// map is built. (How the budget adds attractors up is shown to the byte above.)
TEST(CompileBudget, TheLargestScriptOfAttractorsCompilesOnASmallBufferAndNotOnAHugeOne) {
    std::vector<int> starts;
    const std::string text = limits::largestScriptOf("paint", kAttractor, &starts);
    ASSERT_GT(starts.size(), 300u);
    auto t = script(text);
    {
        DisplayBuffer buffer(Rect{0, 0, 16, 12});
        std::unique_ptr<Pattern> p(t->createPattern(buffer));
        ASSERT_NE(p, nullptr) << wordError(t->lastError());
        EXPECT_EQ(t->budget().used(), starts.size() * CompileBudget::attractorBytes(16, 12));
        EXPECT_EQ(runFrames(*p, 10), 10);
        EXPECT_FALSE(t->budget().exceeded());
    }
    // Too large for pixels of its own too; its size is all the compiler reads.
    DisplayBuffer huge(Rect{0, 0, 16385, 16384});
    ASSERT_GT(CompileBudget::attractorBytes(16385, 16384), CompileBudget::kMaxBytes);
    EXPECT_EQ(t->createPattern(huge), nullptr);
    auto e = errorOf(*t);
    EXPECT_EQ(e.code, MessageId::kBadParameter);
    EXPECT_EQ(e.line, uint32_t(starts[0]));
    EXPECT_EQ(e.word, "attractor");
    EXPECT_EQ(t->budget().used(), 0u);
    EXPECT_TRUE(t->budget().exceeded());
}

// A statement with its own error reports that error, not the budget: the
// budget is asked only once the statement's records have all been read.
TEST(CompileBudget, ARecordErrorOfAStatementPastTheBudgetIsReportedAsItself) {
    std::string scene = "scene 1\n";
    for (int i = 0; i < 23; ++i) scene += kFade;
    scene += "fade-out 15000\nmedian 0 0 0\nswing 0 0\nquality 0 0 0\nend\n";
    auto t = script(withPassport(scene));
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    EXPECT_EQ(t->createPattern(buffer), nullptr);
    auto e = errorOf(*t);
    EXPECT_EQ(e.code, MessageId::kInvalidNumber);
    EXPECT_EQ(e.line, uint32_t(lines(withPassport(scene)) - 2));  // the swing line
    EXPECT_EQ(e.word, "");
    EXPECT_FALSE(t->budget().exceeded());
}

}  // namespace
