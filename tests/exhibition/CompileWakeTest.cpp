#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "exhibition/Exhibition.h"
#include "frontend/TickClock.h"
#include "script/CompileStop.h"
#include "script/Level1Template.h"
#include "settings/SettingsStore.h"
#include "tests/support/LimitScripts.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestMuseum.h"

namespace {

// Two frames of colour, then a long pause: the show stays on it.
const char kLong[] = "catalog# 41\ntitle Long\npaint 1\ncolor 0xFF0000\npause 500\nend\n";
const char kShort[] = "catalog# 41\ntitle Short\npaint 1\ncolor 0xFF0000\npause 3\nend\n";

std::string heavy(uint32_t number) {
    std::string text = limits::largestScriptOf("paint", limits::kHarmonicAttractor);
    return "catalog# " + std::to_string(number) + "\ntitle Heavy\n" + text.substr(limits::passport().size());
}

// A window that counts the wake-ups the show's compilations send it, from
// whichever thread they come.
class WakingHost : public RecordingHost {
public:
    using RecordingHost::RecordingHost;
    void compileFinished() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wakes_;
        woken_.notify_all();
    }
    int wakes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return wakes_;
    }
    // Waits (in real time) until `count` wake-ups have come.
    bool waitFor(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return woken_.wait_for(lock, std::chrono::seconds(60), [&] { return wakes_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
};

class CompileWakeTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::writeInt("FullScreen", 1); }
    void add(const std::string& text) {
        Museum::instance()->add(new Level1Template(text.c_str(), Museum::instance()->prelude()));
    }
    // The walk's first painting made (its wake-up come) and its first frame
    // shown; the next painting is then being made ahead.
    void walkToFirstFrame(WakingHost& host, Exhibition& e) {
        SettingsStore::writeInt("TemplateId", 0);
        SettingsStore::writeInt("LastWalked", -1);
        e.compileOffThread();
        int r = e.onTimer(target);
        ASSERT_TRUE(host.waitFor(1));
        while (e.compiling()) r = e.onTimer(target);
        ASSERT_EQ(r, ScreenSaver::kRepaint);
        ASSERT_EQ(e.onTimer(target), ScreenSaver::kPainted);
        ASSERT_TRUE(e.compilingAhead());
    }

    TestMuseum fixture;
    PaintTarget target;
};

// The window's loop on a clock of its own: a compilation that ends between
// two ticks has its painting shown at that moment, its first frame at once
// after the picture that shows it (as the viewer asks), and the frames
// after it an interval apart from there; the tick that was due before the
// wake-up does not come on top.
TEST_F(CompileWakeTest, APaintingReadyBetweenTicksIsShownAtOnce) {
    add(kLong);
    SettingsStore::writeInt("TemplateId", 41);
    WakingHost host(320, 200);
    Exhibition e(host);
    e.compileOffThread(false);

    struct Tick {
        uint64_t at;
        int result;
        bool onShow;
    };
    std::vector<Tick> ticks;
    TickClock clock;
    clock.startIn(0, 0);
    uint64_t wokeAt = 0;
    int seen = 0;
    for (uint64_t now = 0; now <= 100; ++now) {
        // The compilation ends, in the clock's time, no later than 13 ms
        // after it started: the loop waits for its wake-up there.
        if (now == 13 && !host.waitFor(1)) FAIL() << "no wake-up";
        if (host.wakes() > seen) {
            seen = host.wakes();
            wokeAt = now;
            clock.wake(now);
        }
        while (clock.due(now)) {
            clock.ticked(now, e.timerInterval());
            int result = e.onTimer(target);
            ticks.push_back({now, result, e.pattern() != nullptr});
            if (result == ScreenSaver::kRepaint && e.pattern()) clock.wake(now);
        }
    }
    ASSERT_GT(wokeAt, 0u);
    ASSERT_LE(wokeAt, 13u);
    const uint64_t w = wokeAt;
    std::vector<std::string> expected = {"0 repaint waiting", std::to_string(w) + " repaint on show"};
    for (uint64_t at = w; at <= 100; at += 20) expected.push_back(std::to_string(at) + " painted on show");
    std::vector<std::string> got;
    for (const Tick& t : ticks)
        got.push_back(std::to_string(t.at) + (t.result == ScreenSaver::kRepaint ? " repaint" : t.result == ScreenSaver::kPainted ? " painted" : " stop") +
                      (t.onShow ? " on show" : " waiting"));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(host.wakes(), 1);
}

// Only a compilation the show waits for wakes it: the next painting, made
// ahead while this one is on show, does not wake it when it is ready...
TEST_F(CompileWakeTest, APaintingMadeAheadDoesNotWake) {
    add(kLong);
    add("catalog# 42\ntitle Next\npaint 1\ncolor 0x00FF00\npause 3\nend\n");
    WakingHost host(320, 200);
    Exhibition e(host);
    walkToFirstFrame(host, e);
    if (HasFatalFailure()) return;
    while (!e.aheadReady()) std::this_thread::yield();
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kPainted);
    EXPECT_EQ(host.wakes(), 1);
}

// ...until the painting on show has ended and the show waits for the next;
// a compilation stopped then wakes it too, so the show takes up its end at
// once.
TEST_F(CompileWakeTest, AnAwaitedCompilationAheadWakes) {
    add(kShort);
    add(heavy(77));
    WakingHost host(320, 200);
    Exhibition e(host);
    walkToFirstFrame(host, e);
    if (HasFatalFailure()) return;
    int r;
    while ((r = e.onTimer(target)) == ScreenSaver::kPainted && e.pattern()) {
    }
    if (!e.compiling()) GTEST_SKIP() << "the heavy painting was made before the short one ended";
    EXPECT_EQ(r, ScreenSaver::kRepaint);
    e.compileStop()->request();
    EXPECT_TRUE(host.waitFor(2));
    e.onTimer(target);
    EXPECT_FALSE(e.compiling());
    EXPECT_EQ(host.wakes(), 2);
}

// A compilation that is cancelled (a new layout) wakes nobody.
TEST_F(CompileWakeTest, ACancelledCompilationDoesNotWake) {
    add(heavy(77));
    SettingsStore::writeInt("TemplateId", 77);
    WakingHost host(320, 200);
    Exhibition e(host);
    e.compileOffThread();
    ASSERT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    ASSERT_TRUE(e.compiling());
    e.layOutCanvas();
    EXPECT_FALSE(e.compiling());
    EXPECT_EQ(host.wakes(), 0);
}

}  // namespace
