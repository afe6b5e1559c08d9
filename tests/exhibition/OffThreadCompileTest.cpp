#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "exhibition/Exhibition.h"
#include "exhibition/PatternCompiler.h"
#include "script/CompileStop.h"
#include "script/Level1Template.h"
#include "settings/SettingsStore.h"
#include "tests/support/LimitScripts.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestMuseum.h"

namespace {

const char kSmall[] =
    "catalog# 41\ntitle Small\nderivation Quick\npaint 1\ncolor 0xFF0000\npause 5\nend\n";

// The largest script of attractors: seconds of compiling on a slow machine.
std::string heavy() {
    std::string text = limits::largestScriptOf("paint", limits::kHarmonicAttractor);
    return "catalog# 77\ntitle Heavy\n" + text.substr(limits::passport().size());
}

class OffThreadCompileTest : public ::testing::Test {
protected:
    Level1Template* add(const std::string& text) {
        auto* painting = new Level1Template(text.c_str(), Museum::instance()->prelude());
        Museum::instance()->add(painting);
        return painting;
    }
    static int32_t errorOf(const Level1Template* painting) {
        return painting->lastError() ? painting->lastError()->code : 0;
    }
    // Ticks while the painting compiles; answers the tick's result at its end.
    int tickUntilMade(Exhibition& e) {
        int r = e.onTimer(target);
        while (r == ScreenSaver::kPainted && e.compiling()) r = e.onTimer(target);
        return r;
    }

    TestMuseum fixture;
    PaintTarget target;
};

// The placeholder shows while the painting compiles; the painting then
// starts as it does when compiled on the window's thread.
TEST_F(OffThreadCompileTest, ThePlaceholderShowsUntilThePaintingIsMade) {
    Level1Template* painting = add(kSmall);
    SettingsStore::writeInt("TemplateId", 41);
    RecordingHost host(640, 480);
    Exhibition e(host);
    e.compileOffThread();
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    if (e.compiling()) {
        EXPECT_EQ(e.pattern(), nullptr);
        EXPECT_STREQ(e.captionTitle(), "Loading...");
    }
    EXPECT_EQ(tickUntilMade(e), ScreenSaver::kRepaint);
    ASSERT_NE(e.pattern(), nullptr);
    EXPECT_STREQ(e.captionTitle(), "Small");
    int frames = 0;
    while (e.onTimer(target) == ScreenSaver::kPainted) ++frames;
    EXPECT_EQ(frames, 6);  // the colour, then five frames of pause
    // The painting starts again, compiled off the thread once more: made
    // while it was on show, or still being made, its placeholder up.
    EXPECT_TRUE(e.compiling() || e.pattern());
    if (e.compiling()) EXPECT_EQ(tickUntilMade(e), ScreenSaver::kRepaint);
    EXPECT_NE(e.pattern(), nullptr) << errorOf(painting);
}

// A painting that cannot be made is dropped as before, and the show stops.
TEST_F(OffThreadCompileTest, APaintingThatFailsIsDropped) {
    add("catalog# 41\ntitle Broken\npaint 1\nattractor x\nend\n");
    SettingsStore::writeInt("TemplateId", 41);
    RecordingHost host(320, 240);
    Exhibition e(host);
    e.compileOffThread();
    e.onTimer(target);
    EXPECT_EQ(tickUntilMade(e), ScreenSaver::kRepaint);
    EXPECT_EQ(e.pattern(), nullptr);
    EXPECT_EQ(e.shownTemplate(), nullptr);
    EXPECT_STREQ(e.captionTitle(), "No picture");
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kStopTimer);
}

// Laying the canvas out anew stops a compilation under way at its next
// statement, and the show goes on with the new canvas.
TEST_F(OffThreadCompileTest, LayingOutTheCanvasAgainStopsTheCompilation) {
    Level1Template* painting = add(heavy());
    SettingsStore::writeInt("TemplateId", 77);
    RecordingHost host(640, 480);
    Exhibition e(host);
    e.compileOffThread();
    ASSERT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    ASSERT_TRUE(e.compiling());
    e.layOutCanvas();
    EXPECT_FALSE(e.compiling());
    EXPECT_EQ(e.pattern(), nullptr);
    EXPECT_EQ(errorOf(painting), CompileStop::kStopped);
    EXPECT_EQ(e.shownTemplate(), painting);
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    EXPECT_TRUE(e.compiling());
}

// Destroying the compiler (as the show does when it ends) stops the
// compilation, also of the painting a playlist has chosen, and takes the
// stop request back from the museum's paintings.
TEST_F(OffThreadCompileTest, EndingTheCompilerStopsTheCompilation) {
    Level1Template* painting = add(heavy());
    DisplayBuffer buffer(Rect{0, 0, 640, 480});
    for (uint32_t id : {77u, 0u}) {  // the painting itself, the walk that chooses it
        SCOPED_TRACE(id);
        painting->clearError();
        {
            PatternCompiler compiler;
            compiler.watch(*Museum::instance());
            ASSERT_TRUE(compiler.start(*Museum::instance()->find(id), buffer));
            EXPECT_TRUE(compiler.running());
        }
        EXPECT_EQ(errorOf(painting), CompileStop::kStopped);
    }
    // Compiled without a compiler, the painting is not stopped.
    DisplayBuffer small(Rect{0, 0, 32, 24});
    delete painting->createPattern(small);
    EXPECT_NE(errorOf(painting), CompileStop::kStopped);
}

// A stop request from elsewhere (a signal handler) ends the compilation; the
// painting then counts as one that could not be made.
TEST_F(OffThreadCompileTest, AStopRequestEndsTheCompilation) {
    Level1Template* painting = add(heavy());
    SettingsStore::writeInt("TemplateId", 77);
    RecordingHost host(640, 480);
    Exhibition e(host);
    EXPECT_EQ(e.compileStop(), nullptr);
    e.compileOffThread();
    ASSERT_NE(e.compileStop(), nullptr);
    e.onTimer(target);
    e.compileStop()->request();
    EXPECT_EQ(tickUntilMade(e), ScreenSaver::kRepaint);
    EXPECT_EQ(e.pattern(), nullptr);
    EXPECT_EQ(errorOf(painting), CompileStop::kStopped);
}

// Without a thread of its own (the page's module) the compilation waits for
// `take` and runs there; a cancelled one never runs.
TEST_F(OffThreadCompileTest, WithoutAThreadTheCompilationRunsAtTake) {
    Level1Template* painting = add(kSmall);
    DisplayBuffer buffer(Rect{0, 0, 64, 48});
    PatternCompiler compiler(false);
    ASSERT_TRUE(compiler.start(*painting, buffer));
    EXPECT_TRUE(compiler.running());
    EXPECT_TRUE(compiler.finished());
    std::unique_ptr<Pattern> made(compiler.take());
    EXPECT_NE(made, nullptr);
    EXPECT_FALSE(compiler.running());
    EXPECT_EQ(compiler.take(), nullptr);
    ASSERT_TRUE(compiler.start(*painting, buffer));
    compiler.cancel();
    EXPECT_FALSE(compiler.running());
    EXPECT_EQ(compiler.take(), nullptr);
}

}  // namespace
