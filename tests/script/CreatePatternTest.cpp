// Compiling templates into running patterns: frame counts, pixels, the
// pattern variant of each buffer kind, and patterns made one after another.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "buffers/MemoryBuffer.h"
#include "engine/Level1Pattern.h"
#include "engine/Random.h"
#include "script/MessageId.h"
#include "CompileSupport.h"

namespace {

using scripttest::errorOf;
using scripttest::harmonicRecords;
using scripttest::script;
using scripttest::withPassport;

// Frames until advance answers false, painting each; stops at `limit`.
uint32_t runToEnd(Pattern& p, uint32_t limit = 100000) {
    uint32_t frames = 0;
    // Only frames that advance grants are painted and counted. The limit is tested first, so a
    // pattern that never ends returns the limit instead of hanging the test.
    while (frames < limit && p.advance()) {
        p.paint();
        ++frames;
    }
    return frames;
}

// Each of the 2 passes takes 1 frame for the colour and 3 for the pause: 2 * (1 + 3) = 8. The
// first is stepped by hand to look at its pixels, which leaves 7 for runToEnd.
TEST(CreatePattern, theWorkedExampleRunsEightFrames) {
    auto t = script(withPassport("paint 2\ncolor red\npause 3\nend\n"));
    DisplayBuffer buffer(Rect{0, 0, 16, 8});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sourceTemplate(), t.get());
    ASSERT_TRUE(p->advance());
    p->paint();
    EXPECT_EQ(buffer.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(buffer.pixel(15, 7), 0xFF0000u);
    EXPECT_EQ(runToEnd(*p), 7u);
}

// Paint blocks add up, a loop multiplies its body by its count, and the pattern lasts as long as
// the longer of its paint and scene sides. The fade case paints 3 * 256 = 768 frames against 1436
// + 100 = 1536 frames of scene, so it runs 1536.
TEST(CreatePattern, frameCounts) {
    struct Case {
        const char* name;
        std::string body;
        uint32_t frames;
    } cases[] = {
        {"no blocks", "", 0},
        {"set and stray end only", "set x to 1\nend\n", 0},
        {"two blocks one after the other", "paint 1\npause 3\nend\npaint 2\ncolor 1\nend\n", 5},
        {"count 0 and pause 0", "paint 0\ncolor 1\nend\npaint 1\npause 0\ncolor 2\nend\n", 1},
        {"nested", "paint 2\npaint 3\ncolor red\nend\nend\n", 6},
        {"sga repeated", "paint 3\nsga 10 flares\nend\n", 30},
        {"attractor", "paint 1\nattractor 256\n" + harmonicRecords() + "end\n", 256},
        {"scene only", "scene 1\nshade 100\nend\n", 100},
        {"scene outlasts paint", "paint 1\npause 5\nend\nscene 1\nshow 12\nend\n", 12},
        {"paint outlasts scene", "paint 1\npause 9\nend\nscene 1\nscreen 2\nend\n", 9},
        {"show then fade-out over 768 painted frames",
         "paint 3\nattractor 256\n" + harmonicRecords() + "end\n"
         "scene 1\nshow 1436\nfade-out 100\nmedian 50 50 50\nswing 0 0 0\nquality 1 1 1\nend\n",
         1536},
        {"backwards flash", "scene 1\nflash 200 backwards\ninitial-luminosity 1 1 1\nfinish-luminosity 0 0 0\n"
                            "median 100 100 100\nswing 1 1 1\nfront-quality 1 1 1\ntail-quality 1 1 1\nend\n",
         200},
        {"every statement", scripttest::fixture("script-every-statement.tbs"), 68},
    };
    for (const Case& c : cases) {
        // The fixture is a whole script with its own passport and is compiled as it stands. The
        // std::string makes this a comparison of text, not of pointers.
        std::string text = c.name == std::string("every statement") ? c.body : withPassport(c.body);
        auto t = script(text);
        ASSERT_TRUE(t->isEnabled()) << c.name;
        DisplayBuffer buffer(Rect{0, 0, 40, 30});
        std::unique_ptr<Pattern> p(t->createPattern(buffer));
        ASSERT_NE(p, nullptr) << c.name << ": " << errorOf(*t).code << " line " << errorOf(*t).line << " "
                              << errorOf(*t).word;
        EXPECT_EQ(runToEnd(*p), c.frames) << c.name;
    }
}

// The paint side fills white once and then pauses, so black on the third frame can come only from
// the shade that follows the two frames of show.
TEST(CreatePattern, aShadeShowsTheBlackCanvas) {
    auto t = script(withPassport("paint 1\ncolor white\npause 10\nend\nscene 1\nshow 2\nshade 5\nend\n"));
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    ASSERT_NE(p, nullptr);
    p->advance();
    p->paint();
    EXPECT_EQ(buffer.pixel(3, 3), 0xFFFFFFu);
    p->advance();
    p->paint();
    p->advance();  // the shade's first frame
    p->paint();
    EXPECT_EQ(buffer.pixel(3, 3), 0u);
}

// 16776960 is 255 * 65536 + 255 * 256, the same number as 0xFFFF00. The last form checks that
// neither the prefix nor the digits depend on case.
TEST(CreatePattern, theSameColourInEveryFormFillsAlike) {
    for (const char* colour : {"16776960", "0xFFFF00", "yellow", "0XffFF00"}) {
        auto t = script(withPassport(std::string("paint 1\ncolor ") + colour + "\nend\n"));
        DisplayBuffer buffer(Rect{0, 0, 4, 4});
        std::unique_ptr<Pattern> p(t->createPattern(buffer));
        ASSERT_NE(p, nullptr) << colour;
        ASSERT_TRUE(p->advance());
        p->paint();
        EXPECT_EQ(buffer.pixel(2, 1), 0xFFFF00u) << colour;
    }
}

TEST(CreatePattern, twoPatternsOfOneTemplateAreIndependent) {
    auto t = script(withPassport("paint 1\nattractor 50\n" + harmonicRecords() + "end\n"));
    DisplayBuffer a(Rect{0, 0, 32, 24}), b(Rect{0, 0, 32, 24});
    std::unique_ptr<Pattern> first(t->createPattern(a));
    std::unique_ptr<Pattern> second(t->createPattern(b));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(first->advance());
        first->paint();
    }
    // The first pattern is dropped in mid-run, after 10 of its 50 frames. The second must still
    // give all 50, so it may depend neither on the first one's position nor on anything the first
    // owned.
    first.reset();
    EXPECT_EQ(runToEnd(*second), 50u);
    // A third one still compiles after the others are gone.
    std::unique_ptr<Pattern> third(t->createPattern(a));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(runToEnd(*third), 50u);
}

// A buffer that is shown through DirectDraw, for the variant choice.
class DirectDrawLikeBuffer : public DisplayBuffer {
public:
    using DisplayBuffer::DisplayBuffer;
    // The only difference from DisplayBuffer, so the choice of variant rests on this answer.
    Presentation presentation() const override { return Presentation::DirectDraw; }
};

TEST(CreatePattern, theBufferKindChoosesTheVariant) {
    auto t = script(withPassport("paint 1\ncolor red\nend\n"));
    DisplayBuffer display(Rect{0, 0, 8, 8});
    std::unique_ptr<Pattern> gdi(t->createPattern(display));
    EXPECT_NE(dynamic_cast<Level1PatternGDI*>(gdi.get()), nullptr);

    DirectDrawLikeBuffer surface(Rect{0, 0, 8, 8});
    std::unique_ptr<Pattern> dd(t->createPattern(surface));
    EXPECT_NE(dynamic_cast<Level1PatternDD*>(dd.get()), nullptr);

    MemoryBuffer memory(display, false);
    // A memory buffer gets no pattern and no error record either, so a null result alone does not
    // mean that lastError points to something.
    EXPECT_EQ(t->createPattern(memory), nullptr);
    EXPECT_EQ(t->lastError(), nullptr);
}

TEST(CreatePattern, aDisabledTemplateGivesNothingAndKeepsItsPassportError) {
    auto t = script("catalog# 20\ntitle T\nscale wide\npaint 1\nend\n");
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    EXPECT_FALSE(t->isEnabled());
    EXPECT_EQ(t->createPattern(buffer), nullptr);
    EXPECT_EQ(errorOf(*t).code, MessageId::kInvalidNumber);
    EXPECT_EQ(errorOf(*t).line, 3u);
    EXPECT_EQ(errorOf(*t).word, "wide");

    auto noPassport = script("paint 1\ncolor red\nend\n");
    EXPECT_EQ(noPassport->createPattern(buffer), nullptr);
    EXPECT_EQ(noPassport->lastError(), nullptr);
}

TEST(CreatePattern, eachCompilationClearsTheErrorRecordFirst) {
    // The duration is drawn at each compilation: above 15000 it fails.
    auto t = script(withPassport("scene 1\nfade-out random[14000:16000]\nmedian 1 1 1\nswing 0 0 0\n"
                                 "quality 1 1 1\nend\n"));
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    bool failed = false, succeededAfterFailure = false;
    // A fixed state makes the drawn durations, and so the course of the loop, the same on every
    // run.
    Random::setState(7);
    // The draws lie on both sides of the 15000 limit. The loop goes on until a success follows a
    // failure; a success before that has no old error to clear and proves nothing.
    for (int i = 0; i < 100 && !succeededAfterFailure; ++i) {
        std::unique_ptr<Pattern> p(t->createPattern(buffer));
        if (!p) {
            failed = true;
            EXPECT_EQ(errorOf(*t).code, MessageId::kBadParameter);
        } else if (failed) {
            succeededAfterFailure = true;
            EXPECT_EQ(t->lastError(), nullptr);
        }
    }
    EXPECT_TRUE(succeededAfterFailure);
}

// Each block lasts one frame, so the frame count tells how many blocks were kept. The surplus
// block is not a compile error: the pattern is still made and runs 500 frames.
TEST(CreatePattern, the501stTopLevelBlockIsDiscarded) {
    std::string body;
    for (int i = 0; i < 501; ++i) body += "paint 1\npause 1\nend\n";
    auto t = script(withPassport(body));
    DisplayBuffer buffer(Rect{0, 0, 4, 4});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(runToEnd(*p), 500u);
}

// The random angle is drawn when the script is compiled, and restart must not draw it again, since
// another angle could turn the design. What is compared is the picture left in the buffer after
// the last frame of each run.
TEST(CreatePattern, restartReplaysWithTheSameRandomValues) {
    auto t = script(withPassport("paint 1\nset a to random[0:2pi]\nattractor 30\n" +
                                 [] {
                                     std::string r = harmonicRecords();
                                     // Swaps the fixed angle, 7 characters long, for the variable
                                     // a that the paint block sets.
                                     r.replace(r.find("angle 0"), 7, "angle a");
                                     return r;
                                 }() +
                                 "end\n"));
    DisplayBuffer buffer(Rect{0, 0, 24, 16});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    ASSERT_NE(p, nullptr);
    runToEnd(*p);
    std::vector<uint32_t> first;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) first.push_back(buffer.pixel(x, y));
    p->restart();
    runToEnd(*p);
    std::vector<uint32_t> second;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) second.push_back(buffer.pixel(x, y));
    EXPECT_EQ(first, second);
}

}  // namespace
