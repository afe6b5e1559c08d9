// Scripts of the largest size built to make one frame, a restart or the
// end of a painting as slow as they can: eternal blocks nested as deep as
// allowed, filled with statements that take no frame. Each must end (or
// keep painting frame after frame) within the test's time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "script/ErrorMessage.h"
#include "script/Parser.h"
#include "script/ScriptSource.h"
#include "ScriptTestSupport.h"

namespace {

using scripttest::script;
using scripttest::withPassport;

// `kind` blocks of count eternity nested `depth` deep, `empty` repeated on
// every level before and after the inner block, `inner` at the bottom and
// `tail` after; as many `empty` lines as fit fill the largest script.
std::string eternalNest(const std::string& kind, const std::string& empty, const std::string& inner,
                        const std::string& tail = "", int depth = Parser::kMaxBlockDepth) {
    const std::string passport = withPassport("");
    const std::string head = kind + " eternity\n", end = "end\n";
    const size_t fixed = passport.size() + inner.size() + tail.size() + size_t(depth) * (head.size() + end.size());
    const size_t perLevel = (ScriptSource::kMaxTextBytes - fixed) / empty.size() / (2 * size_t(depth));
    std::string around;
    for (size_t i = 0; i < perLevel; ++i) around += empty;
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += head + around;
        close += around + end;
    }
    std::string bottom = inner;
    while (fixed + 2 * size_t(depth) * around.size() + (bottom.size() - inner.size()) + empty.size() <=
           ScriptSource::kMaxTextBytes)
        bottom += empty;
    return passport + open + bottom + close + tail;
}

struct Played {
    bool compiled = false;
    int frames = 0;
    int framesAfterRestart = 0;
};

Played play(const std::string& text, int frames) {
    Played r;
    auto t = script(text);
    DisplayBuffer buffer(Rect{0, 0, 16, 12});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    if (!p) {
        ADD_FAILURE() << wordError(t->lastError());
        return r;
    }
    r.compiled = true;
    while (r.frames < frames && p->advance()) p->paint(), ++r.frames;
    p->restart();
    while (r.framesAfterRestart < frames && p->advance()) p->paint(), ++r.framesAfterRestart;
    return r;
}

TEST(EndlessScripts, EternalBlocksOfStatementsWithoutFramesEndAtOnce) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"paint, pause 0", eternalNest("paint", "pause 0\n", "paint 0\nend\n", "", Parser::kMaxBlockDepth - 1)},
        {"paint, empty blocks", eternalNest("paint", "paint eternity\nend\n", "pause 0\n", "", Parser::kMaxBlockDepth - 1)},
        {"paint, set", eternalNest("paint", "set a to 1\n", "")},
        {"scene, show 0", eternalNest("scene", "show 0\n", "screen 0\n")},
        {"scene, zero effects",
         eternalNest("scene", "shade 0\n", "fade-out 0\nmedian 0 0 0\nswing 0 0 0\nquality 0 0 0\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.text.size(), ScriptSource::kMaxTextBytes);
        ASSERT_GT(c.text.size(), ScriptSource::kMaxTextBytes - 30);
        Played r = play(c.text, 10);
        EXPECT_TRUE(r.compiled);
        EXPECT_EQ(r.frames, 0);
        EXPECT_EQ(r.framesAfterRestart, 0);
    }
}

TEST(EndlessScripts, OneFrameAtTheBottomOfEternalBlocksPaintsFrameAfterFrame) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"paint", eternalNest("paint", "pause 0\n", "color red\n")},
        {"paint, empty blocks",
         eternalNest("paint", "paint 4294967295\nend\n", "pause 1\n", "", Parser::kMaxBlockDepth - 1)},
        {"scene", eternalNest("scene", "show 0\n", "shade 1\n")},
        {"both", eternalNest("paint", "pause 0\n", "sga 1 flares\n", "scene eternity\nshow 0\nscreen 1\nend\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.text.size(), ScriptSource::kMaxTextBytes);
        ASSERT_GT(c.text.size(), ScriptSource::kMaxTextBytes - 30);
        Played r = play(c.text, 2000);
        EXPECT_TRUE(r.compiled);
        EXPECT_EQ(r.frames, 2000);
        EXPECT_EQ(r.framesAfterRestart, 2000);
    }
}

}  // namespace
