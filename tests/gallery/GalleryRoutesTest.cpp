/*
 * Drives GalleryRoutes::handle with hand-built requests over a PaintingStore kept in a temporary
 * folder, and tests CheckGate on its own. Most tests post scripts and then read the effect back
 * through pages, status codes or the store. FakeCheck picks its result from the words in the
 * script, and can be held so that one request stays inside its check while another arrives. Each
 * test opens a fresh store whose first painting gets number 1, which is why addresses such as /p/1
 * can be written out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "gallery/GalleryRoutes.h"
#include "gallery/PaintingStore.h"
#include "gallery/ScriptCheck.h"
#include "tests/support/TempFolder.h"

namespace {

// A check that calls every script with "bad" in it an error and takes the
// first line of the others as the title; it may be held to keep checks running.
class FakeCheck : public ScriptCheck {
public:
    // Counts itself as running and signals that before it waits, so a test can learn that a check
    // has begun. The wait lets go of the mutex, which leaves the test free to read `running` and
    // to clear `held`.
    CheckResult check(const std::string& script) override {
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++running;
            changed.notify_all();
            changed.wait(lock, [this] { return !held; });
            --running;
        }
        // Raised outside the lock, hence the atomic.
        ++calls;
        CheckResult r;
        if (script.find("bad") != std::string::npos) {
            r.kind = CheckResult::Kind::Error;
            r.message = "Error in line 1: unknown word bad";
            return r;
        }
        r.kind = CheckResult::Kind::Compiles;
        // Without a line feed, find gives npos and substr takes the whole script as the title.
        r.title = script.substr(0, script.find('\n'));
        // The markup is there to show whether pages escape the derivation as well as the title.
        r.derivation = "after <b>nobody</b>";
        r.thumbnail = "PNG";
        if (script.find("moving") != std::string::npos) r.preview = "GIF89a";
        return r;
    }
    // Guards `held` and `running`. `changed` serves both directions: the check announces that it
    // runs, and the test announces that it may go on.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int running = 0;
    std::atomic<int> calls{0};
};

// Escapes every byte that isalnum does not take, so a line feed (10) becomes %0a. The unsigned
// char keeps the argument of isalnum valid and both hex indexes within 0 to 15 for bytes above
// 127.
std::string encode(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c)) out += char(c);
        else out += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    return out;
}

class GalleryRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.open(folder.file("gallery.db"), error)) << error;
    }
    // The result works on the fixture's own store and check, and its clocks read the fixture
    // through `this`, so it must not outlive the test. A test moves time by changing `clock`,
    // whereas `now` goes up by one with each reading. Without a player, `fill` stays an empty
    // function.
    GalleryRoutes routes(const GalleryLimits& limits = GalleryLimits(), bool player = true) {
        std::function<std::string(const std::string&)> fill;
        if (player) fill = [](const std::string& s) { return "<player>" + s; };
        return GalleryRoutes(store, check, limits, fill, [this] { return clock; }, [this] { return now++; });
    }
    static HttpRequest get(const std::string& path, const std::string& query = "") {
        HttpRequest r;
        r.method = "GET";
        r.path = path;
        r.query = query;
        r.host = "gallery.test";
        return r;
    }
    // `peer` is the address that posts are rationed by, so a test changes it to appear as another
    // sender.
    static HttpRequest post(const std::string& script, const std::string& peer = "10.0.0.1") {
        HttpRequest r;
        r.method = "POST";
        r.path = "/contribute";
        r.body = "cid=x&script=" + encode(script) + "&";
        r.peer = peer;
        r.host = "gallery.test";
        return r;
    }
    // Declared before the store so that it is destroyed after it, as the database file lies in
    // this folder.
    TempFolder folder;
    PaintingStore store;
    FakeCheck check;
    double clock = 1000;
    int64_t now = 1800000000;
};

TEST_F(GalleryRoutesTest, APostedPaintingIsShownEverywhereAndEscaped) {
    GalleryRoutes r = routes();
    // The first line becomes the title, so this tag travels into every page that shows one.
    const std::string script = "<img src=x onerror=alert(1)>\npaint {}";
    HttpResponse answer = r.handle(post(script));
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_NE(answer.body.find("http://gallery.test/p/1"), std::string::npos);
    EXPECT_NE(answer.body.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);

    for (const char* path : {"/", "/p/1", "/feed.atom"}) {
        HttpResponse page = r.handle(get(path));
        EXPECT_EQ(page.status, 200) << path;
        EXPECT_EQ(page.body.find("<img src=x"), std::string::npos) << path;
        EXPECT_EQ(page.body.find("<b>nobody"), std::string::npos) << path;
        EXPECT_NE(page.body.find("&lt;img src=x"), std::string::npos) << path;
        // Only the presence of the header is tested, not the policy it carries.
        bool policy = false;
        for (auto& h : page.headers) policy = policy || h.first == "Content-Security-Policy";
        EXPECT_TRUE(policy) << path;
    }
    HttpResponse json = r.handle(get("/paintings.json"));
    EXPECT_NE(json.body.find("\"total\":1"), std::string::npos);
    EXPECT_EQ(json.body.find("<img"), std::string::npos);
    HttpResponse text = r.handle(get("/p/1.tbs"));
    EXPECT_EQ(text.body, script);
    // A search from the end limited to position 0 is a prefix test, so a charset may follow the
    // type. The script goes out unescaped here, and the plain text type tells a browser not to
    // render it as HTML.
    EXPECT_EQ(text.contentType.rfind("text/plain", 0), 0u);
    EXPECT_EQ(r.handle(get("/p/1/play")).body, "<player>" + script);
    EXPECT_EQ(r.handle(get("/p/1.png")).body, "PNG");
}

TEST_F(GalleryRoutesTest, TheSameTextIsKeptOnceAndNotCheckedAgain) {
    GalleryRoutes r = routes();
    ASSERT_EQ(r.handle(post("one\n")).status, 200);
    // Comes from a second address, so the text alone has to identify the duplicate.
    HttpResponse again = r.handle(post("one\n", "10.0.0.2"));
    EXPECT_EQ(again.status, 200);
    EXPECT_NE(again.body.find("already"), std::string::npos);
    // The closing quote ends the link, so an address such as /p/10 would not match.
    EXPECT_NE(again.body.find("/p/1\""), std::string::npos);
    // One call for two posts: the stored text is found before a check is started.
    EXPECT_EQ(check.calls, 1);
    EXPECT_EQ(store.visibleCount(), 1);
}

TEST_F(GalleryRoutesTest, AScriptThatDoesNotCompileGetsItsErrorAndIsNotKept) {
    GalleryRoutes r = routes();
    HttpResponse answer = r.handle(post("bad\n"));
    EXPECT_EQ(answer.status, 422);
    EXPECT_NE(answer.body.find("Error in line 1: unknown word bad"), std::string::npos);
    EXPECT_EQ(store.all().size(), 0u);
}

TEST_F(GalleryRoutesTest, HiddenPaintingsAreGoneFromEveryListingAndAddress) {
    GalleryRoutes r = routes();
    // "moving" gives this painting a preview, so the 404 for /p/1.gif below comes from hiding and
    // not from a missing image.
    ASSERT_EQ(r.handle(post("Secret title, moving\n")).status, 200);
    ASSERT_EQ(r.handle(post("Other\n")).status, 200);
    ASSERT_TRUE(store.setHidden(1, true));
    for (const char* path : {"/", "/feed.atom", "/paintings.json"})
        EXPECT_EQ(r.handle(get(path)).body.find("Secret"), std::string::npos) << path;
    for (const char* path : {"/p/1", "/p/1.tbs", "/p/1.png", "/p/1.gif", "/p/1/play"})
        EXPECT_EQ(r.handle(get(path)).status, 404) << path;
    // Sending its text again does not bring it back, nor give its address.
    HttpResponse again = r.handle(post("Secret title, moving\n"));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body.find("/p/1"), std::string::npos);
    // Only "Other" counts; the repeated post neither showed painting 1 nor added a copy.
    EXPECT_EQ(store.visibleCount(), 1);
    ASSERT_TRUE(store.setHidden(1, false));
    EXPECT_EQ(r.handle(get("/p/1")).status, 200);
}

TEST_F(GalleryRoutesTest, AddressesThatAreNotPaintingsAreNotFound) {
    GalleryRoutes r = routes();
    ASSERT_EQ(r.handle(post("one\n")).status, 200);
    // Only the plain decimal form of an existing number is an address: 01 is not taken for 1, and
    // the twenty nines exceed 64 bits and must not wrap round to a real number. /p/2 is well
    // formed but was never posted.
    for (const char* path : {"/p/", "/p/01", "/p/1x", "/p/-1", "/p/2", "/p/1.tbs.png", "/p/99999999999999999999",
                             "/nothing", "/p/1/../1"})
        EXPECT_EQ(r.handle(get(path)).status, 404) << path;
    HttpRequest put = get("/p/1");
    // A known address with the wrong method gets 405 rather than 404, here and for reading
    // /contribute.
    put.method = "DELETE";
    EXPECT_EQ(r.handle(put).status, 405);
    HttpRequest read = get("/contribute");
    EXPECT_EQ(r.handle(read).status, 405);
}

TEST_F(GalleryRoutesTest, WithoutAPlayerAPaintingShowsItsThumbnail) {
    GalleryRoutes r = routes(GalleryLimits(), false);
    ASSERT_EQ(r.handle(post("one\n")).status, 200);
    HttpResponse page = r.handle(get("/p/1"));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("/p/1.png"), std::string::npos);
    EXPECT_EQ(r.handle(get("/p/1/play")).status, 404);
}

// The preview is the card's hover image, fetched only on hover; a painting
// kept without one (from before previews) keeps its still card.
TEST_F(GalleryRoutesTest, APreviewIsServedAndShownOnlyWhereThereIsOne) {
    // With no player, the painting's own page shows an image, so the choice between GIF and PNG
    // can be seen there.
    GalleryRoutes r = routes(GalleryLimits(), false);
    ASSERT_EQ(r.handle(post("moving\n")).status, 200);
    ASSERT_EQ(r.handle(post("still\n")).status, 200);
    HttpResponse gif = r.handle(get("/p/1.gif"));
    EXPECT_EQ(gif.status, 200);
    EXPECT_EQ(gif.body, "GIF89a");
    EXPECT_EQ(gif.contentType, "image/gif");
    EXPECT_EQ(r.handle(get("/p/2.gif")).status, 404);

    const std::string listing = r.handle(get("/")).body;
    EXPECT_NE(listing.find("--preview:url(/p/1.gif)"), std::string::npos);
    EXPECT_EQ(listing.find("/p/2.gif"), std::string::npos);
    EXPECT_EQ(listing.find("<img src=\"/p/1.gif"), std::string::npos);  // never fetched with the listing
    EXPECT_NE(r.handle(get("/p/1")).body.find("<img src=\"/p/1.gif\""), std::string::npos);
    EXPECT_NE(r.handle(get("/p/2")).body.find("<img src=\"/p/2.png\""), std::string::npos);
    const std::string json = r.handle(get("/paintings.json")).body;
    EXPECT_NE(json.find("\"preview\":\"/p/1.gif\""), std::string::npos);
    EXPECT_EQ(json.find("/p/2.gif"), std::string::npos);
}

// The burst of 2 is spent at clock 1000, so the third post is told to wait 30 seconds. At 1030 one
// post has come back: "c2" uses it and "d" is refused again. The texts differ so that no accepted
// post is a repeat of a stored one.
TEST_F(GalleryRoutesTest, OneAddressPostsAtTheConfiguredRate) {
    GalleryLimits limits;
    limits.postBurst = 2;
    limits.secondsPerPost = 30;
    GalleryRoutes r = routes(limits);
    EXPECT_EQ(r.handle(post("a\n")).status, 200);
    EXPECT_EQ(r.handle(post("b\n")).status, 200);
    HttpResponse third = r.handle(post("c\n"));
    EXPECT_EQ(third.status, 429);
    std::string retry;
    for (auto& h : third.headers)
        if (h.first == "Retry-After") retry = h.second;
    EXPECT_EQ(retry, "30");
    EXPECT_EQ(r.handle(post("c\n", "10.0.0.9")).status, 200);  // another address
    clock += 30;
    EXPECT_EQ(r.handle(post("c2\n")).status, 200);
    EXPECT_EQ(r.handle(post("d\n")).status, 429);
}

TEST_F(GalleryRoutesTest, ChecksBeyondTheQueueAreTurnedAwayWithRetryAfter) {
    GalleryLimits limits;
    // A burst of 0 lifts the rate limit, so a refusal here can only come from the queue.
    limits.postBurst = 0;
    limits.checksAtOnce = 1;
    limits.checksWaiting = 0;
    GalleryRoutes r = routes(limits);
    // Set before the thread starts, so the first check cannot finish early.
    check.held = true;
    std::thread first([&] { EXPECT_EQ(r.handle(post("first\n")).status, 200); });
    {
        std::unique_lock<std::mutex> lock(check.mutex);
        // Without this wait the second post might take the only slot itself and block on `held`,
        // which this same thread has yet to clear.
        check.changed.wait(lock, [&] { return check.running == 1; });
    }
    HttpResponse second = r.handle(post("second\n"));
    EXPECT_EQ(second.status, 503);
    bool retry = false;
    for (auto& h : second.headers) retry = retry || (h.first == "Retry-After" && h.second == "5");
    EXPECT_TRUE(retry);
    {
        // Changed under the mutex, or the check could test `held`, miss the notification and sleep
        // on.
        std::lock_guard<std::mutex> lock(check.mutex);
        check.held = false;
    }
    check.changed.notify_all();
    // Joined before the next post so that the slot is free again.
    first.join();
    EXPECT_EQ(r.handle(post("second\n")).status, 200);
}

// The gate has one slot and one waiting place. The main thread holds the slot while the second
// thread queues, and the leave below lets that thread in.
TEST(CheckGate, WaitsWithinItsQueueAndRefusesBeyondIt) {
    CheckGate gate(1, 1);
    ASSERT_TRUE(gate.enter());
    std::atomic<bool> waited{false};
    std::thread queued([&] {
        waited = gate.enter();
        gate.leave();
    });
    while (gate.queued() == 0) std::this_thread::yield();
    // Reached only once the other thread is counted as queued. Any earlier, this call could take
    // the waiting place itself and never return, since the leave that would free it comes after.
    EXPECT_FALSE(gate.enter());  // one running, one waiting: full
    gate.leave();
    queued.join();
    EXPECT_TRUE(waited);
    // Both holders have left, so the slot can be taken at once.
    EXPECT_TRUE(gate.enter());
    gate.leave();
}

TEST_F(GalleryRoutesTest, AFullStoreRefusesNewPaintings) {
    store.close();
    std::string error;
    // Reopens the same file with a limit of 1, which is not a count of paintings: even the first
    // one is turned away.
    ASSERT_TRUE(store.open(folder.file("gallery.db"), error, 1));
    GalleryRoutes r = routes();
    EXPECT_EQ(r.handle(post("one\n")).status, 507);
    EXPECT_EQ(store.all().size(), 0u);
}

TEST_F(GalleryRoutesTest, TheGalleryIsPaged) {
    GalleryLimits limits;
    limits.postBurst = 0;
    GalleryRoutes r = routes(limits);
    // One more than a page holds, so the oldest painting alone falls to page 2. The literal 25
    // below needs kPageSize to be at least 24.
    for (int i = 1; i <= GalleryRoutes::kPageSize + 1; ++i)
        ASSERT_EQ(r.handle(post("painting " + std::to_string(i) + "\n")).status, 200);
    const std::string first = r.handle(get("/")).body;
    EXPECT_NE(first.find("painting 25<"), std::string::npos);  // newest first
    // The "<" marks the end of the title; without it, "painting 1" would also match painting 10 to
    // 19.
    EXPECT_EQ(first.find("painting 1<"), std::string::npos);
    EXPECT_NE(first.find("/?page=2"), std::string::npos);
    const std::string second = r.handle(get("/", "page=2")).body;
    EXPECT_NE(second.find("painting 1<"), std::string::npos);
    EXPECT_EQ(r.handle(get("/", "page=99")).body, second);  // past the end: the last page
}

}  // namespace
