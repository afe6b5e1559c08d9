// The live preview of a watched script file, as `tilbex show FILE --watch`
// drives it: the editor's preview logic with the file as its text and the
// window image as its picture, keeping the last painting that compiled on
// show while the file has an error.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "frontend/NotesStrip.h"
#include "frontend/PictureShelf.h"
#include "frontend/ViewerHost.h"
#include "frontend/WatchHost.h"
#include "frontend/WatchedScript.h"
#include "frontend/WindowImage.h"
#include "tests/frontend/BoxPainter.h"
#include "tests/support/TempFolder.h"
#include "ui/LivePreviewCore.h"

namespace {

using Outcome = PreviewReport::Outcome;

constexpr uint32_t kOrange = 0xFFC800, kGreen = 0x00FF00;
const char kOrangePainting[] = "catalog# 100\ntitle Orange\nproportion 2\npaint 1\ncolor orange\npause 9\nend\n";
const char kGreenPainting[] = "catalog# 101\ntitle Green\nproportion 2\npaint 1\ncolor green\npause 9\nend\n";
const char kErrorInLine3[] = "catalog# 100\ntitle Orange\nproportion two\npaint 1\npause 2\nend\n";
const char kNoPassport[] = "paint 1\npause 2\nend\n";

bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct LivePreviewWatch : ::testing::Test {
    LivePreviewWatch() {
        image.resize(200, 200);
        host.setPictureSize(200, 200);
        core.keepLastPicture(true);
    }
    ~LivePreviewWatch() override { core.shutdown(); }

    void save(const char* text) { writeWholeFile(work.file("painting.tbs"), text); }
    // Waits for compilation `n` and takes its report into the strip, as the viewer does.
    WatchHost::Report compiled(uint32_t n) {
        WatchHost::Report r;
        EXPECT_TRUE(waitFor([&] { return core.compilations() >= n; })) << "compilation " << n;
        EXPECT_TRUE(waitFor([&] { return host.takeReport(r); }));
        strip.setText(r.notes);
        while (strip.step()) {
        }
        return r;
    }

    TempFolder work;
    WatchedScript script{work.file("painting.tbs")};
    WindowImage image;
    PictureShelf pictures{std::vector<PictureShelf::Source>{}};
    BoxPainter font{10};
    ViewerHost drawing{image, pictures, &font};
    NotesStrip strip{&font, pictures.find(NotesStrip::kBackgroundBitmap)};
    WatchHost host{script, drawing, image, strip, &font};
    LivePreviewCore core{host, 20};
};

TEST_F(LivePreviewWatch, AnErrorLeavesTheLastPaintingPlayingUnderTheStrip) {
    save(kOrangePainting);
    ASSERT_TRUE(core.start());
    WatchHost::Report first = compiled(1);
    EXPECT_EQ(first.outcome, Outcome::Painting);
    EXPECT_EQ(first.notes, "");
    ASSERT_TRUE(core.tick());
    EXPECT_TRUE(host.showsPainting());
    EXPECT_EQ(host.stripArea(), (Rect{0, 50, 200, 150})) << "proportion 2 fitted into 200 x 200";
    EXPECT_EQ(image.pixel(100, 100), kOrange);
    EXPECT_EQ(image.pixel(100, 20), 0u) << "black around the canvas";
    EXPECT_EQ(image.pixel(194, 145), 0xFFFFFFu) << "the counter in the canvas's corner";

    // Each failing text is worded as `tilbex check` words it; the painting plays on.
    struct Case {
        const char* text;
        Outcome outcome;
        const char* notes;
    } cases[] = {
        {kErrorInLine3, Outcome::Error, "Error in line 3: invalid or missed number two"},
        {kNoPassport, Outcome::NoPassport, "This script has invalid or missed passport"},
    };
    uint32_t n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        save(c.text);
        WatchHost::Report r = compiled(++n);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.notes, c.notes);
        ASSERT_TRUE(core.tick());
        core.redraw();
        EXPECT_EQ(host.stripArea(), (Rect{0, 50, 200, 150}));
        EXPECT_EQ(image.pixel(100, 100), kOrange);
        EXPECT_EQ(image.pixel(100, 50), NotesStrip::kBandColour) << "the strip over the canvas's top";
        EXPECT_EQ(image.pixel(100, 49), 0u);
    }

    // Emptied while being saved: nothing is compiled, the picture stays.
    save("");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(core.compilations(), n);

    // Mended, with another painting: it takes the place of the last one.
    save(kGreenPainting);
    WatchHost::Report mended = compiled(++n);
    EXPECT_EQ(mended.outcome, Outcome::Painting);
    ASSERT_TRUE(core.tick());
    EXPECT_EQ(image.pixel(100, 100), kGreen);
    EXPECT_EQ(image.pixel(100, 50), kGreen) << "the strip has gone";
    uint32_t number = 0;
    EXPECT_TRUE(core.compiledCatalogNumber(number));
    EXPECT_EQ(number, 101u);
}

TEST_F(LivePreviewWatch, WithoutAPaintingTheStripLiesOverTheWholePicture) {
    save(kErrorInLine3);
    ASSERT_TRUE(core.start());
    EXPECT_EQ(compiled(1).notes, "Error in line 3: invalid or missed number two");
    EXPECT_FALSE(core.tick());
    core.redraw();
    EXPECT_FALSE(host.showsPainting());
    EXPECT_EQ(host.stripArea(), image.bounds());
    EXPECT_EQ(image.pixel(100, 0), NotesStrip::kBandColour);
    // "No picture" in grey, in the middle.
    EXPECT_EQ(image.pixel(100, 100), WatchHost::kNoPictureColour);
    EXPECT_EQ(image.pixel(100, 190), 0u);

    // A new size is taken up by the next compilation.
    host.setPictureSize(100, 200);
    save(kOrangePainting);
    compiled(2);
    ASSERT_TRUE(core.tick());
    EXPECT_EQ(host.stripArea(), (Rect{0, 75, 100, 125}));
}

}  // namespace
