// The compiler's limits in the 32-bit Windows process itself: the deepest
// largest script on threads of the editor's kind with small stacks and on
// the show's compilation thread, the heaviest script stopped there when the
// show ends, and patterns that each take the whole compile budget living
// side by side, as the show's, the editor's and the hover preview's may,
// within the address space of a 32-bit process.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "collection/ScriptResource.h"
#include "collection/win/ModuleScripts.h"
#include "engine/Pattern.h"
#include "exhibition/PatternCompiler.h"
#include "script/CompileStop.h"
#include "script/CompileBudget.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "tests/support/LimitScripts.h"

namespace {

DWORD WINAPI runJob(LPVOID job) {
    (*static_cast<const std::function<void()>*>(job))();
    return 0;
}

// Runs `work` on a new thread whose stack reserves `bytes`.
bool onStackOf(SIZE_T bytes, const std::function<void()>& work) {
    HANDLE thread = CreateThread(nullptr, bytes, &runJob, const_cast<std::function<void()>*>(&work),
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}

class LimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModuleScripts::install(GetModuleHandleA(nullptr));
        ScriptResource text(ScriptResource::kPrelude);
        ASSERT_NE(text.text(), nullptr);
        prelude = std::make_unique<Level1Template>(text.text(), nullptr);
    }
    std::unique_ptr<Level1Template> prelude;
};

struct Life {
    bool compiled = false;
    int frames = 0;
    int framesAfterRestart = 0;
};

Life live(Level1Template& prelude, const std::string& text) {
    Life life;
    Level1Template t(text.c_str(), &prelude);
    DisplayBuffer buffer(Rect{0, 0, 32, 24});
    std::unique_ptr<Pattern> p(t.createPattern(buffer));
    if (!p) return life;
    life.compiled = true;
    while (life.frames < 200 && p->advance()) p->paint(), ++life.frames;
    p->restart();
    while (life.framesAfterRestart < 50 && p->advance()) p->paint(), ++life.framesAfterRestart;
    return life;
}

TEST_F(LimitsTest, TheDeepestLargestScriptLivesOnSmallStacks) {
    const std::string text = limits::deepestLargestScript();
    ASSERT_EQ(text.size(), limits::kLargestScript);
    for (SIZE_T stack : {SIZE_T(256) << 10, SIZE_T(1) << 20}) {
        SCOPED_TRACE(stack);
        Life life;
        ASSERT_TRUE(onStackOf(stack, [&] { life = live(*prelude, text); }));
        EXPECT_TRUE(life.compiled);
        EXPECT_EQ(life.frames, 200);
        EXPECT_EQ(life.framesAfterRestart, 50);
    }
    // One level more than allowed fails cleanly on the small stack too.
    std::string tooDeep = limits::passport();
    for (int i = 0; i <= limits::kDeepestNesting; ++i) tooDeep += "paint 1\n";
    for (int i = 0; i <= limits::kDeepestNesting; ++i) tooDeep += "end\n";
    Life life;
    ASSERT_TRUE(onStackOf(SIZE_T(256) << 10, [&] { life = live(*prelude, tooDeep); }));
    EXPECT_FALSE(life.compiled);
}

TEST_F(LimitsTest, PatternsAtTheBudgetLiveSideBySideInA32BitProcess) {
    // 23 fades of 15000 frames: 265 MB of tables each, just within the budget.
    std::string scene = "scene 1\n";
    for (int i = 0; i < 23; ++i) scene += limits::kLongFade;
    const std::string full = limits::passport() + scene + "end\npaint 1\ncolor red\nend\n";
    struct Alive {
        std::unique_ptr<Level1Template> script;
        std::unique_ptr<DisplayBuffer> buffer;
        std::unique_ptr<Pattern> pattern;
    };
    std::vector<Alive> alive;
    for (int i = 0; i < 3; ++i) {
        Alive a;
        a.script = std::make_unique<Level1Template>(full.c_str(), prelude.get());
        a.buffer = std::make_unique<DisplayBuffer>(Rect{0, 0, 320, 240});
        a.pattern.reset(a.script->createPattern(*a.buffer));
        ASSERT_NE(a.pattern, nullptr) << i;
        EXPECT_EQ(a.script->budget().used(), 23 * CompileBudget::fadeOutBytes(15000));
        for (int f = 0; f < 3 && a.pattern->advance(); ++f) a.pattern->paint();
        alive.push_back(std::move(a));
    }
    // With those alive, the largest script of long fades fails on the first
    // fade past the budget, and the process goes on.
    std::vector<int> starts;
    const std::string most = limits::largestScriptOf("scene", limits::kLongFade, &starts);
    Level1Template greedy(most.c_str(), prelude.get());
    DisplayBuffer buffer(Rect{0, 0, 320, 240});
    EXPECT_EQ(greedy.createPattern(buffer), nullptr);
    ASSERT_NE(greedy.lastError(), nullptr);
    EXPECT_EQ(greedy.lastError()->code, MessageId::kBadParameter);
    EXPECT_EQ(greedy.lastError()->line, uint32_t(starts[23]));
    EXPECT_STREQ(greedy.lastError()->word, "fade-out");
    for (Alive& a : alive) {
        int frames = 0;
        while (frames < 3 && a.pattern->advance()) a.pattern->paint(), ++frames;
        EXPECT_EQ(frames, 3);
    }
}

// The show compiles off its window's thread.
TEST_F(LimitsTest, TheDeepestLargestScriptCompilesOnTheShowsThread) {
    Level1Template painting(limits::deepestLargestScript().c_str(), prelude.get());
    DisplayBuffer buffer(Rect{0, 0, 64, 48});
    PatternCompiler compiler;
    ASSERT_TRUE(compiler.start(painting, buffer));
    while (!compiler.finished()) Sleep(1);
    std::unique_ptr<Pattern> pattern(compiler.take());
    ASSERT_NE(pattern, nullptr);
    int frames = 0;
    while (frames < 100 && pattern->advance()) pattern->paint(), ++frames;
    EXPECT_EQ(frames, 100);
}

TEST_F(LimitsTest, EndingTheShowStopsTheHeaviestCompilation) {
    Level1Template painting(limits::largestScriptOf("paint", limits::kHarmonicAttractor).c_str(), prelude.get());
    DisplayBuffer buffer(Rect{0, 0, 1024, 768});
    {
        PatternCompiler compiler;
        painting.setCompileStop(&compiler.stop());
        ASSERT_TRUE(compiler.start(painting, buffer));
        Sleep(50);
    }
    painting.setCompileStop(nullptr);
    ASSERT_NE(painting.lastError(), nullptr);
    EXPECT_EQ(painting.lastError()->code, CompileStop::kStopped);
}

}  // namespace
