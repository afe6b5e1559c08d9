#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "collection/MultiTemplate.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "exhibition/Exhibition.h"
#include "script/CompileStop.h"
#include "script/Level1Template.h"
#include "settings/SettingsStore.h"
#include "tests/support/LimitScripts.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestMuseum.h"

namespace {

// Short paintings that draw from the random generator while they compile
// (a random phase, a random pause), so that a change in the order of the
// draws shows in their pixels, and whose proportions differ.
std::string attractor(uint32_t number, const char* proportion) {
    return "catalog# " + std::to_string(number) + "\ntitle Painting " + std::to_string(number) +
           "\nproportion " + proportion +
           "\npaint 1\n  attractor 12\n    energy 0.9 0.6 0.3\n    frequency 0.05 0.07 0.09\n"
           "    phase random[0:6.283] 1 2\n    quality 1 1 1\n    divergence harmonic\n      angle 30`\n"
           "      focus 0 0\n      offset 0 0\n      period 60 45\n      sub-period 20 15\n"
           "      distortion 0.5 0.5\n      saturation 1\n  pause random[2:9]\nend\n";
}

const char kBroken[] = "catalog# 42\ntitle Broken\npaint 1\nattractor x\nend\n";

std::string heavy(uint32_t number) {
    std::string text = limits::largestScriptOf("paint", limits::kHarmonicAttractor);
    return "catalog# " + std::to_string(number) + "\ntitle Heavy\n" + text.substr(limits::passport().size());
}

// A hash of the canvas.
uint64_t digest(const Buffer& shown) {
    const auto& b = static_cast<const DisplayBuffer&>(shown);
    uint64_t h = 1469598103934665603ull;
    for (int32_t y = 0; y < b.height(); ++y)
        for (int32_t x = 0; x < b.width(); ++x) h = (h ^ b.pixel(x, y)) * 1099511628211ull;
    return h;
}

enum class How { OnTheShowsThread, OffThread, Ahead };

// A window whose canvases' rows lie further apart each time one is made, so
// that no next canvas is as the show foresaw it.
class GrowingPitchHost : public RecordingHost {
public:
    using RecordingHost::RecordingHost;
    std::unique_ptr<Buffer> createBuffer(const Rect& placement, bool) override {
        ++buffersMade;
        return std::make_unique<DisplayBuffer>(placement, placement.width() * 4 + 16 * buffersMade);
    }
};

// What a show put on screen in its first `frames` frames: for each painting started,
// its number and canvas; for each frame, the canvas's hash.
struct Record {
    std::vector<std::string> starts;
    std::vector<uint64_t> frames;
    bool operator==(const Record& o) const { return starts == o.starts && frames == o.frames; }
};

class CompileAheadTest : public ::testing::Test {
protected:
    // The museum's collection: each show ends by releasing the museum, and
    // the next one builds it again from this.
    void collect(const std::vector<std::string>& texts) {
        std::string all;
        for (const std::string& text : texts) all += (all.empty() ? "" : "#---\n") + text;
        fixture.setText(ScriptResource::kCollection, all);
    }
    // Waits until the next painting is made, as the show's idle time between ticks would.
    static void waitAhead(const Exhibition& e) {
        while (e.compilingAhead() && !e.aheadReady()) std::this_thread::yield();
    }
    template <typename Host = RecordingHost>
    Record show(How how, uint32_t templateId, bool fullScreen, size_t frames) {
        SettingsStore::writeInt("TemplateId", int32_t(templateId));
        SettingsStore::writeInt("FullScreen", fullScreen ? 1 : 0);
        SettingsStore::writeInt("LastWalked", -1);
        Host host(400, 300);
        host.fileTime = 12345;
        Record r;
        Exhibition e(host);
        if (how != How::OnTheShowsThread) e.compileOffThread(how == How::Ahead);
        // Ticks that only wait for a compilation are not counted.
        for (int tick = 0; r.frames.size() < frames && tick < 100000; ++tick) {
            waitAhead(e);
            int result = e.onTimer(target);
            while (result == ScreenSaver::kPainted && e.compiling()) result = e.onTimer(target);
            if (result == ScreenSaver::kStopTimer) break;
            if (result == ScreenSaver::kRepaint && e.pattern()) {
                const Rect& c = e.canvasRect();
                r.starts.push_back(std::to_string(e.pattern()->sourceTemplate()->catalogNumber()) + " at " +
                                   std::to_string(c.left) + "," + std::to_string(c.top) + "," +
                                   std::to_string(c.right) + "," + std::to_string(c.bottom));
            }
            if (result == ScreenSaver::kPainted && e.pattern()) r.frames.push_back(digest(*e.buffer()));
        }
        return r;
    }

    TestMuseum fixture;
    PaintTarget target;
};

// Made ahead, a walk and a painting shown by its number put the same
// pictures, in the same places, on screen as when each painting is made at
// the end of the one before: the random generator is drawn in the same
// order, and a failing painting is skipped as before.
TEST_F(CompileAheadTest, PicturesAndPlacesAreTheSameAsMadeInTurn) {
    collect({attractor(41, "1.333"), kBroken, attractor(43, "0.75"), attractor(44, "1")});
    struct Case {
        uint32_t templateId;
        bool fullScreen;
    } cases[] = {{0, true}, {0, false}, {1, false}, {43, false}, {43, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("template " + std::to_string(c.templateId) + (c.fullScreen ? " full screen" : " framed"));
        Record inTurn = show(How::OnTheShowsThread, c.templateId, c.fullScreen, 120);
        EXPECT_GE(inTurn.starts.size(), 4u);
        EXPECT_EQ(show(How::OffThread, c.templateId, c.fullScreen, 120), inTurn);
        EXPECT_EQ(show(How::Ahead, c.templateId, c.fullScreen, 120), inTurn);
        // Made for a canvas other than foreseen, the next painting is made again for its own.
        EXPECT_EQ(show<GrowingPitchHost>(How::Ahead, c.templateId, c.fullScreen, 120),
                  show<GrowingPitchHost>(How::OnTheShowsThread, c.templateId, c.fullScreen, 120));
    }
}

// The next painting follows the tick after the last frame of the one
// before, without a placeholder between them; in the full-screen
// presentation it draws into the same buffer. The walk's stored position
// names the painting on show until the next one is.
TEST_F(CompileAheadTest, TheNextPaintingFollowsAtOnce) {
    collect({attractor(41, "1"), attractor(42, "1")});
    SettingsStore::writeInt("TemplateId", 0);
    SettingsStore::writeInt("FullScreen", 1);
    RecordingHost host(320, 240);
    Exhibition e(host);
    e.compileOffThread();
    int r;
    do r = e.onTimer(target);
    while (e.compiling());
    ASSERT_EQ(r, ScreenSaver::kRepaint);
    ASSERT_NE(e.pattern(), nullptr);
    const Buffer* buffer = e.buffer();
    EXPECT_FALSE(e.compilingAhead());
    ASSERT_EQ(e.onTimer(target), ScreenSaver::kPainted);
    EXPECT_TRUE(e.compilingAhead());
    const int32_t onShow = SettingsStore::readInt("LastWalked", -1);
    EXPECT_EQ(onShow, 2);
    waitAhead(e);
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), onShow);
    while ((r = e.onTimer(target)) == ScreenSaver::kPainted) {
    }
    ASSERT_EQ(r, ScreenSaver::kRepaint);
    ASSERT_NE(e.pattern(), nullptr);
    EXPECT_EQ(e.pattern()->sourceTemplate()->catalogNumber(), 42u);
    EXPECT_STREQ(e.captionTitle(), "Painting 42");
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), onShow + 1);
    EXPECT_EQ(e.buffer(), buffer);
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kPainted);
}

// A next painting still compiling when the one on show ends gets its
// placeholder until it is made; one under way when the canvas is laid out
// anew or the show ends is stopped, and a walk's choice stays on it.
TEST_F(CompileAheadTest, ACompilationAheadIsAwaitedOrStopped) {
    collect({attractor(41, "1"), heavy(77)});
    SettingsStore::writeInt("TemplateId", 0);
    SettingsStore::writeInt("FullScreen", 0);
    for (int ending = 0; ending < 3; ++ending) {
        SCOPED_TRACE(ending);
        SettingsStore::writeInt("LastWalked", -1);
        RecordingHost host(640, 480);
        auto e = std::make_unique<Exhibition>(host);
        auto* next = static_cast<Level1Template*>(Museum::instance()->find(77));
        e->compileOffThread();
        int r;
        do r = e->onTimer(target);
        while (e->compiling());
        ASSERT_EQ(e->pattern()->sourceTemplate()->catalogNumber(), 41u);
        ASSERT_EQ(e->onTimer(target), ScreenSaver::kPainted);
        ASSERT_TRUE(e->compilingAhead());
        if (ending == 0) {
            // The painting on show ends first.
            while ((r = e->onTimer(target)) == ScreenSaver::kPainted && e->pattern()) {
            }
            if (e->compiling()) {
                EXPECT_EQ(r, ScreenSaver::kRepaint);
                EXPECT_EQ(e->pattern(), nullptr);
                EXPECT_STREQ(e->captionTitle(), "Loading...");
                e->compileStop()->request();
                while ((r = e->onTimer(target)) == ScreenSaver::kPainted && e->compiling()) {
                }
            }
            EXPECT_EQ(r, ScreenSaver::kRepaint);
        } else if (ending == 1) {
            e->layOutCanvas();
            EXPECT_FALSE(e->compilingAhead());
            EXPECT_EQ(next->lastError()->code, CompileStop::kStopped);
            // The walk had not moved on: the stopped painting is the one made next.
            auto* walk = static_cast<MultiTemplate*>(Museum::instance()->find(0));
            EXPECT_EQ(walk->current()->catalogNumber(), 77u);
            EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), 2);
        } else {
            // The compilation is stopped and waited for before the museum goes.
            e.reset();
            EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), 2);
        }
    }
}

}  // namespace
