// The live preview's compile thread and the owner's frame work, driven
// through a host whose text requests can be made to fail, as the editor's
// requests do when its thread is busy for more than 100 ms.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "script/CompileError.h"
#include "tests/support/LimitScripts.h"
#include "ui/LivePreviewCore.h"
#include "ui/TextDigest.h"

namespace {

using Outcome = PreviewReport::Outcome;

// A painting of a few frames: a pause of 3 frames, the scene shows 3.
const char kShort[] = "catalog# 77\ntitle Short\nproportion 2\npaint 1\npause 3\nend\nscene 1\nshow 3\nend\n";
const char kOther[] = "catalog# 78\ntitle Other\npaint 1\npause 5\nend\n";
const char kErrorInLine3[] = "catalog# 79\ntitle Broken\npaint frobnicate\nend\n";
const char kNoTitle[] = "catalog# 80\npaint 1\npause 2\nend\n";

class FakeHost : public LivePreviewHost {
public:
    // --- what the test sets ---
    void setText(const std::string& text) {
        std::lock_guard<std::mutex> guard(mutex_);
        text_ = text;
    }
    std::atomic<bool> typing{false};
    std::atomic<int> failDigests{0};  // this many digest requests fail
    std::atomic<int> failFetches{0};  // this many text requests fail
    std::atomic<bool> failAlways{false};

    // --- what the test reads ---
    std::vector<PreviewReport::Outcome> outcomes() {
        std::lock_guard<std::mutex> guard(mutex_);
        return outcomes_;
    }
    CompileError lastError() {
        std::lock_guard<std::mutex> guard(mutex_);
        return error_;
    }
    Rect lastPlacement() {
        std::lock_guard<std::mutex> guard(mutex_);
        return placement_;
    }
    std::atomic<int> fetches{0};
    std::atomic<int> requests{0};  // digests and texts
    std::atomic<int> served{0};
    std::atomic<int> raised{0};
    // Owner's thread only.
    std::vector<std::string> counters;
    int noPictures = 0;
    int wholePictures = 0;

    // --- LivePreviewHost ---
    uint32_t textDigest() override {
        ++requests;
        if (failAlways || take(failDigests)) return 0;
        std::lock_guard<std::mutex> guard(mutex_);
        return ::textDigest(text_.c_str());
    }
    bool typedRecently() override { return typing; }
    bool fetchText(std::string& text) override {
        ++fetches;
        ++requests;
        if (failAlways || take(failFetches)) return false;
        std::lock_guard<std::mutex> guard(mutex_);
        text = text_;
        return true;
    }
    Rect pictureRect() override { return Rect{0, 0, 276, 276}; }
    Buffer* createCanvas(const Rect& placement) override {
        std::lock_guard<std::mutex> guard(mutex_);
        placement_ = placement;
        return new DisplayBuffer(placement);
    }
    void report(const PreviewReport& report) override {
        std::lock_guard<std::mutex> guard(mutex_);
        outcomes_.push_back(report.outcome);
        error_ = report.error ? *report.error : CompileError();
    }
    void showFrame(Buffer&, const char* counter, bool wholePicture) override {
        counters.push_back(counter);
        wholePictures += wholePicture;
    }
    void showNoPicture() override { ++noPictures; }
    void serveRequests() override { ++served; }
    void raiseCompileThread(bool up) override { raised += up ? 1 : -1; }

private:
    static bool take(std::atomic<int>& count) {
        int n = count.load();
        while (n > 0)
            if (count.compare_exchange_weak(n, n - 1)) return true;
        return false;
    }

    std::mutex mutex_;
    std::string text_;
    std::vector<PreviewReport::Outcome> outcomes_;
    CompileError error_;
    Rect placement_;
};

// Polls every 2 ms so that the tests wait for compilations, not for the clock.
constexpr uint32_t kFastPoll = 2;

bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lets several polls run: each one asks for the digest or the text.
void letPollsPass(FakeHost& host) {
    const int before = host.requests.load();
    EXPECT_TRUE(waitFor([&] { return host.requests.load() >= before + 5; }));
}

struct LivePreviewTest : ::testing::Test {
    FakeHost host;
    LivePreviewCore core{host, kFastPoll};

    void compileFirst(const char* text) {
        host.setText(text);
        ASSERT_TRUE(core.start());
        ASSERT_TRUE(waitFor([&] { return core.compilations() == 1; }));
    }
};

TEST_F(LivePreviewTest, TheFirstPollCompilesAndTheCounterRunsThroughTheEnd) {
    compileFirst(kShort);
    EXPECT_EQ(host.outcomes(), std::vector<Outcome>{Outcome::Painting});
    EXPECT_EQ(host.lastPlacement(), (Rect{0, 69, 276, 207})) << "proportion 2 in 276 x 276";

    core.redraw();
    ASSERT_EQ(host.counters.size(), 1u);
    EXPECT_EQ(host.counters[0], "0") << "nothing painted right after a compilation";
    EXPECT_EQ(host.wholePictures, 1);

    host.counters.clear();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(core.tick());
    // The run's length N is where the counter first falls back to 0.
    size_t n = 0;
    while (n < host.counters.size() && host.counters[n] != "0/" + std::to_string(n)) {
        EXPECT_EQ(host.counters[n], std::to_string(n + 1));
        ++n;
    }
    ASSERT_LT(n, host.counters.size()) << "the painting never ended";
    ASSERT_GT(n, 0u);
    const std::string run = "/" + std::to_string(n);
    EXPECT_EQ(host.counters[n + 1], "1" + run);
    EXPECT_EQ(host.counters[n + 2], "2" + run);

    host.counters.clear();
    core.rewind();
    core.tick();
    EXPECT_EQ(host.counters, (std::vector<std::string>{"0" + run, "1" + run})) << "Rewind keeps N";
    EXPECT_EQ(host.wholePictures, 1);
}

TEST_F(LivePreviewTest, ErrorsAndAMissingPassportShowNoPicture) {
    compileFirst(kErrorInLine3);
    EXPECT_EQ(host.outcomes(), std::vector<Outcome>{Outcome::Error});
    EXPECT_EQ(host.lastError().line, 3u);
    EXPECT_NE(host.lastError().code, 0);
    EXPECT_FALSE(core.tick());
    core.redraw();
    EXPECT_EQ(host.noPictures, 1);
    EXPECT_TRUE(host.counters.empty());

    host.setText(kNoTitle);
    ASSERT_TRUE(waitFor([&] { return core.compilations() == 2; }));
    EXPECT_EQ(host.outcomes().back(), Outcome::NoPassport);

    uint32_t number = 1;
    EXPECT_TRUE(core.compiledCatalogNumber(number));
    EXPECT_EQ(number, 0u);
}

TEST_F(LivePreviewTest, TypingHoldsAChangeBackButReloadCompilesAtOnce) {
    compileFirst(kShort);
    host.typing = true;
    host.setText(kOther);
    letPollsPass(host);
    EXPECT_EQ(core.compilations(), 1u) << "a changed text waits for the pause in typing";

    core.requestRecompile();
    ASSERT_TRUE(waitFor([&] { return core.compilations() == 2; })) << "Reload compiles even while typing";
    uint32_t number = 0;
    EXPECT_TRUE(core.compiledCatalogNumber(number));
    EXPECT_EQ(number, 78u);

    core.requestRecompile();
    ASSERT_TRUE(waitFor([&] { return core.compilations() == 3; })) << "and an unchanged text";

    host.typing = false;
    letPollsPass(host);
    EXPECT_EQ(core.compilations(), 3u) << "an unchanged text after the pause compiles nothing";
    host.setText(kShort);
    ASSERT_TRUE(waitFor([&] { return core.compilations() == 4; }));
}

TEST_F(LivePreviewTest, FailedRequestsLoseNeitherAChangeNorAReload) {
    compileFirst(kShort);
    // The digest arrives, the text does not: the change must stay pending.
    host.failFetches = 5;
    host.setText(kOther);
    ASSERT_TRUE(waitFor([&] { return core.compilations() == 2; }));
    EXPECT_EQ(host.failFetches.load(), 0);
    uint32_t number = 0;
    EXPECT_TRUE(core.compiledCatalogNumber(number));
    EXPECT_EQ(number, 78u) << "the changed text, not an empty one";
    EXPECT_EQ(host.outcomes().back(), Outcome::Painting);

    // A Reload whose text request fails is served at a later poll.
    host.failFetches = 5;
    core.requestRecompile();
    ASSERT_TRUE(waitFor([&] { return core.compilations() == 3; }));

    // A failed digest of an unchanged text fetches it, sees no change, compiles nothing.
    host.failDigests = 3;
    letPollsPass(host);
    EXPECT_EQ(core.compilations(), 3u);
}

TEST_F(LivePreviewTest, AnEmptyTextKeepsTheLastPicture) {
    compileFirst(kShort);
    host.setText("");
    letPollsPass(host);
    core.requestRecompile();
    letPollsPass(host);
    EXPECT_EQ(core.compilations(), 1u);
    EXPECT_TRUE(core.tick());
    // Saving it asks for the painting of a text that is never compiled: the
    // answer comes at once, without a wait for a compilation.
    const int served = host.served.load();
    EXPECT_EQ(core.catalogNumberFor(textDigest("")), 0u);
    EXPECT_EQ(host.served.load(), served) << "Save waited for a compilation that never comes";
}

TEST_F(LivePreviewTest, TheCatalogNumberIsThatOfTheTextAsked) {
    compileFirst(kShort);
    EXPECT_EQ(core.catalogNumberFor(textDigest(kShort)), 77u) << "the text on show: at once";
    EXPECT_EQ(core.compilations(), 1u);

    // The user typed and saved within the pause: the preview is behind the saved text.
    host.typing = true;
    host.setText(kOther);
    EXPECT_EQ(core.catalogNumberFor(textDigest(kOther)), 78u);
    EXPECT_EQ(core.compilations(), 2u);
    EXPECT_GT(host.served.load(), 0) << "the owner kept serving requests while it waited";
    EXPECT_EQ(host.raised.load(), 0) << "the compile thread is let down again";

    // A text that never arrives: a bounded wait and no number.
    host.failAlways = true;
    host.setText(kShort);
    EXPECT_EQ(core.catalogNumberFor(textDigest(kShort), 100), 0u);
    host.failAlways = false;
}

TEST(LivePreviewStop, ClosingDuringALongCompilationEndsSoon) {
    std::string heavy = limits::passport() + "paint 1\n";
    // Seconds of map building on two processors, within the compile budget.
    for (int i = 0; i < 120; ++i) heavy += limits::kHarmonicAttractor;
    heavy += "end\n";

    struct BigHost : FakeHost {
        Rect pictureRect() override { return Rect{0, 0, 1600, 1200}; }
    } host;
    host.setText(heavy);
    LivePreviewCore core(host, kFastPoll);
    ASSERT_TRUE(core.start());
    ASSERT_TRUE(waitFor([&] { return host.fetches.load() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // The compilation holds the lock: the frame work skips instead of waiting.
    EXPECT_FALSE(core.tick());
    core.redraw();
    EXPECT_EQ(host.noPictures, 1);
    uint32_t number = 1;
    EXPECT_FALSE(core.compiledCatalogNumber(number, 20)) << "the heavy script compiled in 50 ms: the test shows nothing";

    EXPECT_TRUE(core.shutdown()) << "the compilation did not stop between statements";
    EXPECT_TRUE(host.outcomes().empty()) << "a stopped compilation reports nothing";
    EXPECT_TRUE(core.shutdown());
}

TEST(LivePreviewStop, AThreadNeverStartedNeedsNoShutdown) {
    FakeHost host;
    LivePreviewCore core(host);
    EXPECT_TRUE(core.shutdown());
    EXPECT_FALSE(core.start()) << "a stopped preview does not start again";
    EXPECT_FALSE(core.tick());
    uint32_t number = 1;
    EXPECT_TRUE(core.compiledCatalogNumber(number));
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(core.catalogNumberFor(textDigest(kShort), 50), 0u);
}

}  // namespace
