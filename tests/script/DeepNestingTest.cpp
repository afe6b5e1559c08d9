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
#include "tests/support/LimitScripts.h"

namespace {

using scripttest::errorOf;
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
    const std::string text = limits::deepestLargestScript();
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
