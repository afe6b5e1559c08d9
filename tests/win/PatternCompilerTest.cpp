// The show's compilation thread in the 32-bit Windows process: the deepest
// largest script compiles on it and paints, and the heaviest one is stopped
// within a statement when the show ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "collection/ScriptResource.h"
#include "collection/win/ModuleScripts.h"
#include "engine/Pattern.h"
#include "exhibition/PatternCompiler.h"
#include "script/CompileStop.h"
#include "script/Level1Template.h"
#include "tests/support/LimitScripts.h"

namespace {

// Each test gets a freshly parsed prelude. It is a fixture member because every painting below
// takes a raw pointer to it, and the paintings, being locals of the test body, are gone before
// TearDown and the fixture's destruction.
class PatternCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Goes before the ScriptResource, whose text is looked up among the module's scripts.
        ModuleScripts::install(GetModuleHandleA(nullptr));
        ScriptResource text(ScriptResource::kPrelude);
        ASSERT_NE(text.text(), nullptr);
        prelude = std::make_unique<Level1Template>(text.text(), nullptr);
    }
    std::unique_ptr<Level1Template> prelude;
};

TEST_F(PatternCompilerTest, TheDeepestLargestScriptCompilesOnTheShowsThread) {
    Level1Template painting(limits::deepestLargestScript().c_str(), prelude.get());
    DisplayBuffer buffer(Rect{0, 0, 64, 48});
    PatternCompiler compiler;
    ASSERT_TRUE(compiler.start(painting, buffer));
    while (!compiler.finished()) Sleep(1);
    // Taken only once finished() has turned true; the unique_ptr then owns the pattern.
    std::unique_ptr<Pattern> pattern(compiler.take());
    ASSERT_NE(pattern, nullptr);
    int frames = 0;
    while (frames < 100 && pattern->advance()) pattern->paint(), ++frames;
    // The loop also ends at the first advance() that returns false, so 100 proves that no frame
    // was refused.
    EXPECT_EQ(frames, 100);
}

TEST_F(PatternCompilerTest, EndingTheShowStopsTheHeaviestCompilation) {
    Level1Template painting(limits::largestScriptOf("paint", limits::kHarmonicAttractor).c_str(), prelude.get());
    DisplayBuffer buffer(Rect{0, 0, 1024, 768});
    {
        // The inner block stands for the show: leaving it destroys the compiler about 50 ms into
        // the compilation, and lastError() is read only after that.
        PatternCompiler compiler;
        // Set before start(), so the stop is in place from the compilation's first statement.
        painting.setCompileStop(&compiler.stop());
        ASSERT_TRUE(compiler.start(painting, buffer));
        Sleep(50);
    }
    // The stop belonged to the compiler that has just been destroyed, so the painting must not
    // keep its address.
    painting.setCompileStop(nullptr);
    ASSERT_NE(painting.lastError(), nullptr);
    EXPECT_EQ(painting.lastError()->code, CompileStop::kStopped);
}

}  // namespace
