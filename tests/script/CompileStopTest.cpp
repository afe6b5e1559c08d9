// A compilation asked to stop gives up at the next statement, answers no
// pattern with the stopped code, and the same template compiles again once
// the request is cleared.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "script/CompileStop.h"
#include "ScriptTestSupport.h"
#include "tests/support/LimitScripts.h"

namespace {

// Many harmonic attractors on a large buffer: seconds of map building.
std::string heavyScript(int attractors) {
    std::string text = limits::passport() + "paint 1\n";
    for (int i = 0; i < attractors; ++i) text += limits::kHarmonicAttractor;
    return text + "end\n";
}

TEST(CompileStop, ARequestMadeBeforeTheCompilationStopsItAtOnceAndClearingItLetsItCompile) {
    auto script = scripttest::script(heavyScript(2));
    DisplayBuffer buffer(Rect{0, 0, 64, 48});
    CompileStop stop;
    script->setCompileStop(&stop);

    stop.request();
    std::unique_ptr<Pattern> stopped(script->createPattern(buffer));
    EXPECT_EQ(stopped, nullptr);
    ASSERT_NE(script->lastError(), nullptr);
    EXPECT_EQ(script->lastError()->code, CompileStop::kStopped);

    stop.clear();
    std::unique_ptr<Pattern> compiled(script->createPattern(buffer));
    EXPECT_NE(compiled, nullptr);
    EXPECT_EQ(script->lastError(), nullptr);
}

TEST(CompileStop, ARequestFromAnotherThreadEndsALongCompilationSoon) {
    auto script = scripttest::script(heavyScript(300));
    DisplayBuffer buffer(Rect{0, 0, 1920, 1080});
    CompileStop stop;
    script->setCompileStop(&stop);

    std::atomic<bool> done{false};
    std::unique_ptr<Pattern> pattern;
    std::thread compiler([&] {
        pattern.reset(script->createPattern(buffer));
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done) << "the heavy script compiled in under 100 ms: the test shows nothing";
    stop.request();
    compiler.join();
    // Left alone it would build maps until the budget ran out (a different error).
    EXPECT_EQ(pattern, nullptr);
    ASSERT_NE(script->lastError(), nullptr);
    EXPECT_EQ(script->lastError()->code, CompileStop::kStopped);
}

}  // namespace
