// The deepest scripts the compiler accepts, filling the largest script, must
// compile, run, restart and be destroyed within a small stack: the Windows
// module's main thread has 1 MB, and the editor compiles on a thread of its
// own. Each case runs on a thread with a stack of exactly the given size.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "script/ErrorMessage.h"
#include "script/MessageId.h"
#include "script/Parser.h"
#include "script/ScriptSource.h"
#include "CompileSupport.h"

namespace {

using scripttest::errorOf;
using scripttest::harmonicRecords;
using scripttest::script;
using scripttest::withPassport;

// Runs `work` on a new thread whose stack is `bytes` large; false when the
// thread could not be made.
bool onStackOf(size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool ok = pthread_attr_setstacksize(&attr, bytes) == 0;
    pthread_t thread;
    auto* job = new std::function<void()>(work);
    ok = ok && pthread_create(&thread, &attr, [](void* arg) -> void* {
             auto* f = static_cast<std::function<void()>*>(arg);
             (*f)();
             return nullptr;
         }, job) == 0;
    pthread_attr_destroy(&attr);
    if (ok) pthread_join(thread, nullptr);
    delete job;
    return ok;
}

const std::string kFade = "fade-out 40 backwards\nmedian 10 10 10\nswing 0.5 0 0\nquality 0.1 0.1 0.1\n";
const std::string kFlash =
    "flash 30\ninitial-luminosity 1 1 1\nfinish-luminosity 0 0 0\nmedian 9 9 9\nswing 1 1 1\n"
    "front-quality 0.1 0.1 0.1\ntail-quality 0.1 0.1 0.1\n";

// A block nested `depth` levels deep (the outermost counts), each level
// holding `around` before and after the next one, the innermost holding
// `filler` repeated; exactly `size` bytes with a comment line as padding.
std::string nested(const std::string& kind, int depth, const std::string& around, const std::string& filler,
                   size_t size) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += kind + " 2\n" + around;
        close += around + "end\n";
    }
    std::string inner;
    while (open.size() + inner.size() + filler.size() + close.size() + 2 <= size) inner += filler;
    std::string text = open + inner + close;
    if (text.size() < size) text += std::string(size - text.size() - 1, '#') + "\n";
    return text;
}

std::string deepestScript() {
    const std::string passport = withPassport("");
    const size_t room = ScriptSource::kMaxTextBytes - passport.size();
    const std::string paint = nested("paint", Parser::kMaxBlockDepth, "pause 1\n",
                                     "attractor 3\n" + harmonicRecords() + "sga 2 flares\ncolor red\n", room / 2);
    const std::string scene = nested("scene", Parser::kMaxBlockDepth, "show 1\n",
                                     kFade + kFlash + "shade 2\nscreen 2\n", room - paint.size());
    return passport + paint + scene;
}

struct Outcome {
    bool enabled = false;
    bool compiled = false;
    int frames = 0;
    int framesAfterRestart = 0;
    scripttest::ErrorView error{0, 0, ""};
};

// The whole life of a painting: passport, compilation, frames, restart,
// destruction, all on the calling thread.
Outcome live(const std::string& text) {
    Outcome o;
    auto t = script(text);
    o.enabled = t->isEnabled();
    DisplayBuffer buffer(Rect{0, 0, 32, 24});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    o.error = errorOf(*t);
    if (!p) return o;
    o.compiled = true;
    while (o.frames < 300 && p->advance()) p->paint(), ++o.frames;
    p->restart();
    while (o.framesAfterRestart < 50 && p->advance()) p->paint(), ++o.framesAfterRestart;
    p.reset();
    return o;
}

TEST(DeepNesting, TheDeepestLargestScriptLivesOnSmallStacks) {
    const std::string text = deepestScript();
    ASSERT_EQ(text.size(), ScriptSource::kMaxTextBytes);
    (void)scripttest::prelude();  // built once, before any thread uses it
    for (size_t stack : {size_t(256) << 10, size_t(1) << 20}) {
        SCOPED_TRACE(stack);
        Outcome o;
        ASSERT_TRUE(onStackOf(stack, [&] { o = live(text); }));
        EXPECT_TRUE(o.enabled);
        EXPECT_TRUE(o.compiled) << o.error.code << " line " << o.error.line << " " << o.error.word;
        EXPECT_EQ(o.frames, 300);
        EXPECT_EQ(o.framesAfterRestart, 50);
    }
}

// One level more than the limit, in a paint or a scene block, fails on the
// line of the level too many, however small the stack; so does the largest
// script made of nothing but block lines.
TEST(DeepNesting, OneLevelTooManyFailsCleanlyOnASmallStack) {
    struct Case {
        const char* name;
        std::string text;
        uint32_t line;
        const char* word;
    };
    std::string paints, scenes, lines;
    for (int i = 0; i <= Parser::kMaxBlockDepth; ++i) paints += "paint 1\n", scenes += "Scene 1\n";
    for (int i = 0; i <= Parser::kMaxBlockDepth; ++i) paints += "end\n", scenes += "end\n";
    while (withPassport(lines).size() + 8 <= ScriptSource::kMaxTextBytes) lines += "paint 0\n";
    const uint32_t tooDeep = uint32_t(2 + Parser::kMaxBlockDepth + 1);
    const Case cases[] = {
        {"paint", withPassport(paints), tooDeep, "paint"},
        {"scene", withPassport(scenes), tooDeep, "Scene"},
        {"only block lines", withPassport(lines), tooDeep, "paint"},
    };
    (void)scripttest::prelude();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o;
        ASSERT_TRUE(onStackOf(size_t(256) << 10, [&] { o = live(c.text); }));
        EXPECT_TRUE(o.enabled);
        EXPECT_FALSE(o.compiled);
        EXPECT_EQ(o.error.code, MessageId::kUnexpectedStatement);
        EXPECT_EQ(o.error.line, c.line);
        EXPECT_EQ(o.error.word, c.word);
    }
}

}  // namespace
