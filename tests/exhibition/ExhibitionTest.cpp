/*
 * These tests drive the exhibition without a real window: a recording host stands in for it and
 * notes what is drawn, and fake templates stand in for scripts. A test puts templates into the
 * museum and values into the settings store, builds an exhibition over them, then ticks it with
 * onTimer and draws it with onPaint. The exhibition makes its choice and its first layout while it
 * is constructed, so templates and settings must be in place before that. No test here asks for
 * compilation off the thread, so a painting is made inside a tick. The museum goes when an
 * exhibition ends, which is why templates are added again for a second one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "exhibition/Exhibition.h"
#include "exhibition/FrameStyle.h"
#include "settings/SettingsStore.h"
#include "tests/support/FakeTemplate.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestMuseum.h"

namespace {

// The canvas is three quarters of the largest area of its proportion that goes into the window: at
// 1024 x 768 and proportion 1 that area is 768 x 768, so the canvas is 576 x 576. A margin of 100
// on both sides is then taken from the free room, and what is left is the span in which the canvas
// may move. Where nothing is left, the canvas is centred: 768 - 576 - 200 is below zero, so the
// top is (768 - 576) / 2 = 96.
TEST(CanvasLayout, TakesThreeQuartersOfTheRoomItsProportionAllows) {
    struct Case {
        int32_t w, h;
        double p;
        // The two random draws, from 0 to 32767: r1 moves the canvas across and r2 moves it down.
        // A draw of 16384 over a span of 248 adds 124 to the margin of 100, hence a left edge of
        // 224.
        int r1, r2;
        Rect expected;
    } cases[] = {
        // 576 x 576: mx = 248, my = 0, so the left edge runs from 100 to 348 and the top is 96.
        {1024, 768, 1.0, 0, 0, {100, 96, 676, 672}},
        {1024, 768, 1.0, 32767, 32767, {348, 96, 924, 672}},
        {1024, 768, 1.0, 16384, 5, {224, 96, 800, 672}},
        // Limited by the width: 768 x 192, mx = 56, my = 376.
        {1024, 768, 4.0, 0, 32767, {100, 476, 868, 668}},
        {1024, 768, 4.0, 32767, 0, {156, 100, 924, 292}},
        // 1920 x 1080 at 4:3: 1080 x 810, mx = 640, my = 70.
        {1920, 1080, 4.0 / 3.0, 0, 0, {100, 100, 1180, 910}},
        {1920, 1080, 4.0 / 3.0, 32767, 32767, {740, 170, 1820, 980}},
        // Tiny windows still get a canvas of at least 1 x 1.
        {1, 1, 1.0, 0, 0, {0, 0, 1, 1}},
        {0, 0, 1.0, 100, 100, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // The draws are passed in as arguments, so the layout can be checked without touching the
        // random generator.
        Rect r = Exhibition::canvasFor(c.w, c.h, c.p, c.r1, c.r2);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " p=" << c.p << " r1=" << c.r1 << " r2=" << c.r2 << ": "
                                 << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// Numbers below 1 fall back to the first style and numbers above 3 to the last, so a style index
// is in range whatever number a template carries.
TEST(FrameStyles, FrameNumbersSelectTheThreeStyles) {
    // Both arrays are read with one index, and the loop takes its length from this one, so a
    // number added here needs its style added below.
    const int32_t frames[] = {-5, 0, 1, 2, 3, 7, INT32_MAX};
    const int styles[] = {0, 0, 0, 1, 2, 2, 2};
    for (size_t i = 0; i < sizeof frames / sizeof frames[0]; ++i)
        EXPECT_EQ(FrameStyle::forFrame(frames[i]), styles[i]) << frames[i];
    // Corners are as wide as their vertical edges and as high as their horizontal ones.
    for (int s = 0; s < FrameStyle::kStyles; ++s) {
        // A corner and the edges that meet it share their sizes, otherwise gaps or overlaps would
        // show where the pieces join.
        const FrameStyle& f = FrameStyle::style(s);
        EXPECT_EQ(f.pieces[FrameStyle::TopLeft].width, f.pieces[FrameStyle::LeftEdge].width);
        EXPECT_EQ(f.pieces[FrameStyle::TopLeft].height, f.pieces[FrameStyle::TopEdge].height);
        EXPECT_EQ(f.pieces[FrameStyle::BottomRight].width, f.pieces[FrameStyle::RightEdge].width);
        EXPECT_EQ(f.pieces[FrameStyle::BottomRight].height, f.pieces[FrameStyle::BottomEdge].height);
    }
}

// Width and height are judged together through the diagonal: 200 x 150 gives 250 and is a preview,
// while 640 x 480 gives 800 and is not. The middle pair differs by one pixel to hold the limit
// from both sides.
TEST(PreviewWindow, IsTheOneWithADiagonalBelow300) {
    EXPECT_TRUE(ScreenSaver::isPreviewSized(200, 150));
    EXPECT_TRUE(ScreenSaver::isPreviewSized(212, 212));   // 299.8
    EXPECT_FALSE(ScreenSaver::isPreviewSized(213, 212));  // 300.5
    EXPECT_FALSE(ScreenSaver::isPreviewSized(640, 480));
}

// The exhibitions are locals of the test bodies, so they are destroyed before the members declared
// here.
class ExhibitionTest : public ::testing::Test {
protected:
    // Asked for anew at each call, because an exhibition releases the museum when it ends and a
    // pointer kept from before would dangle.
    Museum* museum() { return Museum::instance(); }
    // Hands the template over to the museum. The pointer returned is good for reading the fake's
    // counters only while the exhibition that uses the museum is alive.
    FakeTemplate* add(FakeTemplate* t) {
        museum()->add(t);
        return t;
    }
    // Ticks until the result is not 1, at most `limit` times; answers the last result.
    int runUntilEvent(Exhibition& e, int limit, int* frames = nullptr) {
        // Starts as 1 so that a limit of 0 answers "still running". The same answer comes back
        // when the limit is reached without an event.
        int r = 1;
        int n = 0;
        while (n < limit && (r = e.onTimer(target)) == 1) ++n;
        // The count covers the ticks that answered 1; the tick that brought the event is left out,
        // so a painting of 4 frames gives 4.
        if (frames) *frames = n;
        return r;
    }

    TestMuseum fixture;
    PaintTarget target;
};

// The stored settings ask for the framed presentation with DirectX, and the host offers it, so
// what is checked below comes from the size of the window alone.
TEST_F(ExhibitionTest, APreviewSizedWindowRunsFullScreenWithoutDirectDrawOrOrnament) {
    add(new FakeTemplate(41, "Small", true, 5, 2.0, 3));
    SettingsStore::writeInt("TemplateId", 41);
    SettingsStore::writeInt("FullScreen", 0);
    SettingsStore::writeInt("DirectX", 1);
    RecordingHost host(200, 150);
    host.directDraw = true;
    Exhibition e(host);
    EXPECT_TRUE(e.fullScreen());
    EXPECT_FALSE(e.directX());
    // The larger window of the next test ticks at 20.
    EXPECT_EQ(e.timerInterval(), 10u);
    // Zero stands for no ornament while a painting is being made; the sign for a missing picture
    // is kept.
    EXPECT_EQ(e.loadingImage(), 0u);
    EXPECT_NE(e.noPictureImage(), 0u);
    // The canvas fills the window, although the template asks for a proportion of 2.
    EXPECT_EQ(e.canvasRect(), (Rect{0, 0, 200, 150}));
    // The fallback of 0 differs from the expected 1, so the check passes only if the value is
    // really in the store.
    EXPECT_EQ(SettingsStore::readInt("DirectX", 0), 1);  // left as stored

    e.onPaint(target);
    // The exact count matters: one more drawing call of whatever kind would fail here.
    ASSERT_EQ(host.calls.size(), 1u);  // the black canvas only: no wall, no frame, no caption, no ornament
    EXPECT_EQ(host.calls[0].what, "fill");
    EXPECT_EQ(host.calls[0].area, (Rect{0, 0, 200, 150}));
}

TEST_F(ExhibitionTest, DirectXThatIsNotAvailableIsSwitchedOffAndStored) {
    add(new FakeTemplate(41, "Painting"));
    SettingsStore::writeInt("TemplateId", 41);
    SettingsStore::writeInt("DirectX", 1);
    {
        // The inner scope ends the first exhibition, and with it the museum, before the second one
        // is set up.
        RecordingHost host(1024, 768);
        host.directDraw = true;
        Exhibition e(host);
        EXPECT_TRUE(e.directX());
        EXPECT_TRUE(host.lastDirectX);
        EXPECT_EQ(e.timerInterval(), 20u);
    }
    // The first template went with the museum, so the second exhibition needs one of its own.
    add(new FakeTemplate(41, "Painting"));
    RecordingHost host(1024, 768);
    Exhibition e(host);
    EXPECT_FALSE(e.directX());
    EXPECT_FALSE(host.lastDirectX);
    // The fallback is 1, so a 0 can only have been written by the exhibition; the test itself
    // stored 1.
    EXPECT_EQ(SettingsStore::readInt("DirectX", 1), 0);
}

// Number 404 is not in the museum and 41 is there but disabled; both must end in the same state.
// The sign is already on screen from the first drawing, so the first tick has nothing to repaint
// and stops the timer.
TEST_F(ExhibitionTest, NoTemplateShowsNoPictureAndTheFirstTickStopsTheTimer) {
    for (int32_t id : {404, 41}) {
        add(new FakeTemplate(41, "Disabled", false));
        SettingsStore::writeInt("TemplateId", id);
        RecordingHost host(1024, 768);
        Exhibition e(host);
        EXPECT_EQ(e.shownTemplate(), nullptr);
        EXPECT_STREQ(e.captionTitle(), "No picture");
        e.onPaint(target);
        const RecordingHost::Call* sign = host.findCall("image", kNoPictureBitmap);
        ASSERT_NE(sign, nullptr);
        const Rect& c = e.canvasRect();
        // The sign measures 77 x 76 and is centred on the canvas, not on the window.
        EXPECT_EQ(sign->area.left, c.left + (c.width() - 77) / 2);
        EXPECT_EQ(sign->area.top, c.top + (c.height() - 76) / 2);
        EXPECT_TRUE(sign->hasExclude);
        EXPECT_EQ(sign->exclude, c);
        EXPECT_EQ(e.onTimer(target), ScreenSaver::kStopTimer);
    }
}

TEST_F(ExhibitionTest, APaintingRunsToItsEndAndStartsAgainOnANewCanvas) {
    // A proportion of 0 leaves the choice to a random draw, and frame 2 selects style 1.
    add(new FakeTemplate(41, "Loop", true, 4, 0.0, 2, "Study"));
    SettingsStore::writeInt("TemplateId", 41);
    RecordingHost host(1024, 768);
    // The two halves of the file time are combined by exclusive or into the seed, so a fixed time
    // gives the same places on each run.
    host.fileTime = 0x0000000100000002ull;
    Exhibition e(host);
    // Seeded with 1 ^ 2 = 3, then three draws of the layout: the proportion, r1 and r2.
    uint32_t seen = Random::state();
    // Replaying the draws from the known seed shows how many the constructor made: one more or one
    // fewer would leave another state. The replay ends where the exhibition left the generator, so
    // the run below goes on undisturbed.
    Random::setState(3);
    for (int i = 0; i < 3; ++i) Random::next();
    EXPECT_EQ(seen, Random::state());
    EXPECT_STREQ(e.captionTitle(), "Loading...");
    EXPECT_EQ(e.frameStyle(), 1);
    EXPECT_EQ(e.pattern(), nullptr);

    // This tick makes the painting and paints no frame of it; the repaint brings the new caption
    // and canvas on screen.
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    ASSERT_NE(e.pattern(), nullptr);
    EXPECT_STREQ(e.captionTitle(), "Loop");
    EXPECT_STREQ(e.captionDerivation(), "Study");
    std::set<std::pair<int32_t, int32_t>> places;
    places.insert({e.canvasRect().left, e.canvasRect().top});
    // Counted after the first start, so that the difference below covers the five restarts.
    int buffers = host.buffersMade;
    for (int round = 0; round < 5; ++round) {
        int frames = 0;
        // The tick after the last frame starts the painting again and answers with a repaint, so
        // the pattern is in place for the next round.
        EXPECT_EQ(runUntilEvent(e, 100, &frames), ScreenSaver::kRepaint);
        EXPECT_EQ(frames, 4);
        places.insert({e.canvasRect().left, e.canvasRect().top});
    }
    EXPECT_EQ(host.buffersMade, buffers + 5);
    // Two runs may happen to land on the same spot, so the places need not all differ.
    EXPECT_GT(places.size(), 1u);
    // Without a proportion the canvas takes a new one from 0.8 to 1.4 each time.
    double p = double(e.canvasRect().width()) / e.canvasRect().height();
    // The bounds are a little wider than 0.8 and 1.4 because the sides are whole pixels: at 1.4
    // the canvas is 768 wide, and a height of 548 instead of 548.57 gives 1.4015.
    EXPECT_GE(p, 0.79);
    EXPECT_LE(p, 1.41);
}

TEST_F(ExhibitionTest, FullScreenKeepsTheBufferForTheNextRun) {
    add(new FakeTemplate(41, "Loop", true, 3));
    SettingsStore::writeInt("TemplateId", 41);
    SettingsStore::writeInt("FullScreen", 1);
    RecordingHost host(800, 600);
    Exhibition e(host);
    EXPECT_EQ(e.canvasRect(), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    Buffer* first = e.buffer();
    EXPECT_EQ(runUntilEvent(e, 100), ScreenSaver::kRepaint);
    // An equal address could also come from a buffer freed and made anew in the same place, so the
    // number of buffers made is checked as well.
    EXPECT_EQ(e.buffer(), first);
    EXPECT_EQ(host.buffersMade, 1);
    // Cleared so that the check below sees the calls of this one onPaint.
    host.calls.clear();
    e.onPaint(target);
    EXPECT_TRUE(host.calls.empty());  // the buffer is presented, nothing else is drawn
}

// A fake of 0 frames stands for a template whose pattern cannot be made. The failing tick answers
// with a repaint so that "No picture" reaches the screen, and the one after it stops the timer.
TEST_F(ExhibitionTest, APaintingThatCannotBeMadeIsDroppedAndTheTimerStops) {
    add(new FakeTemplate(41, "Broken", true, 0));
    SettingsStore::writeInt("TemplateId", 41);
    RecordingHost host(1024, 768);
    Exhibition e(host);
    EXPECT_STREQ(e.captionTitle(), "Loading...");
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    EXPECT_EQ(e.shownTemplate(), nullptr);
    EXPECT_STREQ(e.captionTitle(), "No picture");
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kStopTimer);
}

// Unlike a failure, this template does yield a pattern, but one that ends before its first frame.
// The first tick makes it, the second finds it at its end and turns to "No picture", and from then
// on the timer is told to stop.
TEST_F(ExhibitionTest, APaintingOfNoFramesIsCompiledOnceAndLeavesThePlaceholderOfNoPicture) {
    FakeTemplate* empty = add(new FakeTemplate(41, "Empty", true, FakeTemplate::kNoFrames));
    SettingsStore::writeInt("TemplateId", 41);
    RecordingHost host(1024, 768);
    Exhibition e(host);
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    EXPECT_STREQ(e.captionTitle(), "No picture");
    for (int tick = 0; tick < 10; ++tick) EXPECT_EQ(e.onTimer(target), ScreenSaver::kStopTimer);
    EXPECT_EQ(empty->patternsAsked, 1) << "compiled again at every tick";
}

// Number 0 selects the walk through the museum. A painting shown by its own number is dropped when
// it fails, but a walk stays and goes on to its next choice at the following tick.
TEST_F(ExhibitionTest, APlaylistStaysWhenItsPaintingCannotBeMadeAndShowsThePaintingsCaption) {
    FakeTemplate* broken = add(new FakeTemplate(41, "Broken", true, 0));
    add(new FakeTemplate(42, "Walked", true, 2, 1.5, 3, "Pyramid"));
    SettingsStore::writeInt("TemplateId", 0);
    RecordingHost host(1024, 768);
    Exhibition e(host);
    // The frame belongs to the painting chosen, even before it is made.
    EXPECT_EQ(e.frameStyle(), 0);  // the walk's first choice is 41, frame 1
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    EXPECT_EQ(broken->patternsAsked, 1);
    EXPECT_EQ(e.pattern(), nullptr);
    // The walk itself is still on show, although there is no pattern at this moment.
    ASSERT_NE(e.shownTemplate(), nullptr);
    EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    ASSERT_NE(e.pattern(), nullptr);
    EXPECT_EQ(e.frameStyle(), 2);
    EXPECT_STREQ(e.captionTitle(), "Walked");
    EXPECT_STREQ(e.captionDerivation(), "Pyramid");
    // The stored position is one for which 41 counts as 2 and 42 as 3.
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), 3);
}

// The walk here goes 41, 42, then 43, which fails, and round to 41 again. The proportion must be
// taken from the painting actually shown, so the failed one's square must not carry over.
TEST_F(ExhibitionTest, EachWalkedPaintingGetsACanvasOfItsOwnProportion) {
    add(new FakeTemplate(41, "Wide", true, 2, 2.0));
    add(new FakeTemplate(42, "Tall", true, 2, 0.5));
    // One that cannot be made leaves no square canvas to the painting after it.
    add(new FakeTemplate(43, "Broken square", true, 0, 1.0));
    SettingsStore::writeInt("TemplateId", 0);
    RecordingHost host(1024, 768);
    Exhibition e(host);
    ASSERT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
    for (double expected : {2.0, 0.5, 2.0, 0.5}) {
        ASSERT_NE(e.pattern(), nullptr);
        EXPECT_NEAR(double(e.canvasRect().width()) / e.canvasRect().height(), expected, 0.01);
        // The buffer must have been made for the current canvas, not kept from the painting
        // before.
        EXPECT_EQ(e.buffer()->placement(), e.canvasRect());
        // This runs the two frames of the painting on show; the repaint that ends them has already
        // tried to make the next one.
        EXPECT_EQ(runUntilEvent(e, 10), ScreenSaver::kRepaint);
        if (!e.pattern()) {
            EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);  // 43 failed; 41 comes next
        }
    }
}

// A stored position of 3 means that 42 was seen last, so the walk opens with 43 and not with 41.
TEST_F(ExhibitionTest, TheWalkGoesOnWhereThePreviousRunStopped) {
    SettingsStore::writeInt("TemplateId", 0);
    SettingsStore::writeInt("LastWalked", 3);  // 42 was on show
    for (uint32_t n = 41; n <= 44; ++n) add(new FakeTemplate(n, "P" + std::to_string(n), true, 1));
    RecordingHost host(1024, 768);
    {
        Exhibition e(host);
        EXPECT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
        EXPECT_STREQ(e.captionTitle(), "P43");
    }
    // The exhibition released the museum: the fakes are gone with it.
    EXPECT_EQ(Museum::instance()->find(41), nullptr);
}

// The left, top, right and bottom sides of this frame are 73, 72, 71 and 70 pixels thick, so two
// sides mixed up would show in the rectangles.
TEST_F(ExhibitionTest, TheFramedPresentationDrawsWallFrameAndCaption) {
    add(new FakeTemplate(41, "Framed", true, 10, 1.0, 1, "Derived"));
    SettingsStore::writeInt("TemplateId", 41);
    {
        RecordingHost host(1024, 768);
        Exhibition e(host);
        ASSERT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
        host.calls.clear();
        e.onPaint(target);
        // Positions are checked relative to the canvas, because its left edge depends on a random
        // draw. Its size and top are fixed by the window and the proportion.
        const Rect c = e.canvasRect();
        const int32_t L = c.left, T = c.top, R = c.right, B = c.bottom;
        ASSERT_EQ(c.width(), 576);
        ASSERT_EQ(T, 96);

        const RecordingHost::Call* wall = host.findCall("tile", 8464);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->area, (Rect{0, 0, 1024, 768}));
        ASSERT_TRUE(wall->hasExclude);
        // The wall leaves out the whole area of the frame, so it is not painted over and again at
        // each redraw.
        EXPECT_EQ(wall->exclude, (Rect{L - 73, T - 72, R + 71, B + 70}));
        EXPECT_EQ(host.findCall("image", 8469)->area, (Rect{L - 73, T - 72, L, T}));  // top-left
        EXPECT_EQ(host.findCall("image", 8471)->area, (Rect{R, T - 72, R + 71, T}));  // top-right
        EXPECT_EQ(host.findCall("image", 8470)->area, (Rect{L - 73, B, L, B + 70}));  // bottom-left
        EXPECT_EQ(host.findCall("image", 8472)->area, (Rect{R, B, R + 71, B + 70}));  // bottom-right
        // The edges are tiled along the sides of the canvas, while the corners above are drawn
        // once at their own size.
        EXPECT_EQ(host.findCall("tile", 8467)->area, (Rect{L, T - 72, R, T}));
        EXPECT_EQ(host.findCall("tile", 8466)->area, (Rect{R, T, R + 71, B}));
        EXPECT_EQ(host.findCall("tile", 8468)->area, (Rect{L, B, R, B + 70}));
        EXPECT_EQ(host.findCall("tile", 8465)->area, (Rect{L - 73, T, L, B}));

        std::vector<RecordingHost::Call> texts;
        for (const auto& call : host.calls)
            if (call.what == "text") texts.push_back(call);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "Framed");
        EXPECT_EQ(texts[0].area.left, L - 73 + 10);
        EXPECT_EQ(texts[0].area.top, B + 70 - 2);
        EXPECT_EQ(texts[1].text, "Derived");
        EXPECT_EQ(texts[1].area.top, B + 70 - 2 + 13);  // a line of the 13-pixel font below
        // The number of a fill is its colour, so 0 finds the black placeholder and not the fills
        // of the caption's label.
        EXPECT_EQ(host.findCall("fill", 0), nullptr);  // the canvas is presented, not a placeholder
    }

    // Before the first tick: the ornament on the black canvas, and "Loading...".
    add(new FakeTemplate(41, "Framed", true, 10, 1.0, 1));
    RecordingHost fresh(1024, 768);
    Exhibition waiting(fresh);
    // Drawn before a tick has come, so the painting is chosen but not yet made.
    waiting.onPaint(target);
    EXPECT_NE(fresh.findCall("fill", 0), nullptr);
    const RecordingHost::Call* ornament = fresh.findCall("image", kLoadingBitmap);
    ASSERT_NE(ornament, nullptr);
    const Rect w = waiting.canvasRect();
    // With a canvas of 576 x 576 the ornament stands (576 - 154) / 2 = 211 pixels from the left
    // edge and (576 - 91) / 2 = 242 from the top.
    EXPECT_EQ(ornament->area.left, w.left + (w.width() - 154) / 2);
    EXPECT_EQ(ornament->area.top, w.top + (w.height() - 91) / 2);
    bool loading = false;
    for (const auto& call : fresh.calls) loading |= call.what == "text" && call.text == "Loading...";
    EXPECT_TRUE(loading);
}

// The second line lies one font height below the title, but no less than 11 pixels: a font of 19
// gives 19 and a font of 8 gives 11.
TEST_F(ExhibitionTest, TheCaptionSitsOnALabelSizedToItsLines) {
    struct Case {
        int32_t fontHeight;
        const char* derivation;
        int32_t spacing;  // from the title's top to the second line's
    } cases[] = {
        {13, "Derived", 13},  // the default GUI font at 96 dpi
        {19, "Derived", 19},  // and at 144 dpi
        {8, "Derived", 11},   // a smaller font keeps the lines 11 pixels apart
        {13, "", 13},         // one line: the label ends under the title
    };
    for (const Case& c : cases) {
        add(new FakeTemplate(41, "Framed title", true, 10, 1.0, 1, c.derivation));
        SettingsStore::writeInt("TemplateId", 41);
        RecordingHost host(1920, 1080);
        host.textHeight = c.fontHeight;
        Exhibition e(host);
        ASSERT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
        host.calls.clear();
        e.onPaint(target);
        const Rect frame = e.frameRect();
        const Exhibition::Caption caption = e.caption();
        EXPECT_EQ(caption.x, frame.left + 10);
        EXPECT_EQ(caption.titleY, frame.bottom - 2);
        EXPECT_EQ(caption.derivationY, caption.titleY + c.spacing) << c.fontHeight;
        // The card covers every letter: 6 pixels a character in the recording host.
        const Rect& label = caption.label;
        const int32_t lines = *c.derivation ? 2 : 1;
        EXPECT_LT(label.left, caption.x);
        // "Framed title" has 12 characters, 72 pixels in all, and is longer than "Derived", so the
        // title sets the width to cover.
        EXPECT_GT(label.right, caption.x + 6 * 12);
        EXPECT_LT(label.top, caption.titleY);
        EXPECT_GE(label.bottom, caption.titleY + (lines - 1) * c.spacing + c.fontHeight);
        // Drawn on the wall before the frame, so that its top lies under the frame; the shadow first.
        size_t shadow = host.calls.size(), card = shadow, corner = shadow, title = shadow;
        // An index left at the number of calls means that the call was not found; the card is
        // checked for that before it is used as an index.
        for (size_t i = 0; i < host.calls.size(); ++i) {
            const RecordingHost::Call& call = host.calls[i];
            if (call.what == "fill" && call.id == Exhibition::kShadowColour) shadow = i;
            if (call.what == "fill" && call.id == Exhibition::kLabelColour) card = i;
            if (call.what == "image" && call.id == 8470) corner = i;
            if (call.what == "text" && call.text == "Framed title") title = i;
        }
        ASSERT_LT(card, host.calls.size());
        EXPECT_EQ(host.calls[card].area, label);
        const int32_t d = Exhibition::kShadowOffset;
        EXPECT_EQ(host.calls[shadow].area, (Rect{label.left + d, label.top + d, label.right + d, label.bottom + d}));
        EXPECT_LT(shadow, card);
        EXPECT_LT(card, corner);
        EXPECT_LT(corner, title);
    }
    // Black on the card is far above 4.5 : 1.
    auto luminance = [](uint32_t rgb) {
        // Weighs the three colour channels into one brightness from 0 for black to 1 for white,
        // after undoing the curve of the stored values.
        double l = 0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            double v = double(rgb >> (16 - 8 * i) & 0xFF) / 255.0;
            // The shift runs 16, 8, 0 and so takes red, green and blue in the order of the
            // weights.
            l += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    // Black has a luminance of 0, which leaves 0.05 as the divisor. The bound of 13.5 asks for a
    // card with a luminance above 0.625.
    EXPECT_GT((luminance(Exhibition::kLabelColour) + 0.05) / 0.05, 4.5 * 3);
}

// The canvas moves up by whatever its bottom plus the room needed below exceeds the window, but by
// no more than its top. In the fourth case 590 + 99 - 600 asks for 89 pixels and the top allows
// 20; in the last, 99 are wanted and none can be given.
TEST(CanvasLayout, MovesUpOnlyAsFarAsTheFrameAndCaptionNeedAndNeverOffTheWindow) {
    struct Case {
        Rect canvas;
        int32_t height, below;
        Rect expected;
    } cases[] = {
        {{100, 96, 676, 672}, 768, 96, {100, 96, 676, 672}},  // 1024 x 768: it fits, as laid out
        {{100, 90, 640, 630}, 720, 99, {100, 81, 640, 621}},  // 1280 x 720: 9 pixels up
        {{100, 75, 550, 525}, 600, 99, {100, 51, 550, 501}},  // 800 x 600: 24 pixels up
        {{0, 20, 50, 590}, 600, 99, {0, 0, 50, 570}},         // the canvas's top stays on the window
        {{0, 0, 200, 150}, 150, 99, {0, 0, 200, 150}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exhibition::keepInside(c.canvas, c.height, c.below), c.expected) << c.height << " " << c.below;
}

TEST_F(ExhibitionTest, TheFrameAndCaptionStayInsideLowWindows) {
    // At 1024 x 768 the layout stays as it was; lower windows move the canvas up.
    for (int32_t fontHeight : {13, 19}) {
        // The sizes, proportions, fonts and seeds are combined because a canvas may fit at one
        // random place and not at another.
        for (auto size : {std::make_pair(1024, 768), std::make_pair(1280, 720), std::make_pair(1024, 600),
                          std::make_pair(1920, 1080)}) {
            for (double p : {1.0, 1.5, 0.75}) {
                for (uint64_t seed = 1; seed < 4; ++seed) {
                    // Needed in each pass, since the exhibition of the pass before took the museum
                    // with it.
                    add(new FakeTemplate(41, "Low", true, 10, p, 1, "Derived"));
                    SettingsStore::writeInt("TemplateId", 41);
                    RecordingHost host(size.first, size.second);
                    host.textHeight = fontHeight;
                    // The upper half of this time is 0, so the seed is the lower half itself:
                    // 0x10001, 0x20002 and 0x30003.
                    host.fileTime = seed * 0x10001;
                    Exhibition e(host);
                    ASSERT_EQ(e.onTimer(target), ScreenSaver::kRepaint);
                    const Rect c = e.canvasRect();
                    const Exhibition::Caption caption = e.caption();
                    EXPECT_GE(c.top, 0);
                    EXPECT_LE(caption.label.bottom, size.second) << size.first << "x" << size.second << " p=" << p;
                    // The larger font is left out: its two lines end at least 672 + 70 - 2 + 38 =
                    // 778 pixels down, so there the canvas has to move up.
                    if (size.second == 768 && p == 1.0 && fontHeight == 13) {
                        EXPECT_EQ(c.top, 96);
                    }
                    // Lower windows may lose the top of the frame. At 1024 x 600 a square canvas
                    // is 450 high, and keeping its caption inside puts its top at 56 or less,
                    // under a frame edge of 72 pixels.
                    if (size.second == 1080) {
                        EXPECT_GE(e.frameRect().top, 0);
                    }
                }
            }
        }
    }
}

TEST_F(ExhibitionTest, MissingPicturesDrawNothing) {
    add(new FakeTemplate(41, "Bare", true, 10));
    SettingsStore::writeInt("TemplateId", 41);
    RecordingHost host(1024, 768);
    // Without known sizes the host has no pictures to offer; the black canvas must still be drawn.
    host.sizes.clear();
    Exhibition e(host);
    e.onPaint(target);
    EXPECT_EQ(host.findCall("image", kLoadingBitmap), nullptr);
    EXPECT_NE(host.findCall("fill", 0), nullptr);
}

// The plain screen saver, without an exhibition on top, has nothing that moves, so its first tick
// stops the timer.
TEST(ScreenSaverDefaultLook, TilesTheBackgroundAndCentresTheLogoWhenItFits) {
    RecordingHost host(400, 300);
    ScreenSaver saver(host);
    PaintTarget target;
    saver.onPaint(target);
    ASSERT_NE(host.findCall("tile", kBackgroundBitmap), nullptr);
    const RecordingHost::Call* logo = host.findCall("image", kLogoBitmap);
    ASSERT_NE(logo, nullptr);
    // The logo of 213 x 50 lands at 93, 125 in this window.
    EXPECT_EQ(logo->area.left, (400 - 213) / 2);
    EXPECT_EQ(logo->area.top, (300 - 50) / 2);
    EXPECT_EQ(saver.onTimer(target), ScreenSaver::kStopTimer);

    // By size alone the logo would go into 250 x 80, yet it is left out: fitting asks for some
    // room around it.
    RecordingHost small(250, 80);
    ScreenSaver tiny(small);
    tiny.onPaint(target);
    EXPECT_EQ(small.findCall("image", kLogoBitmap), nullptr);
}

}  // namespace
