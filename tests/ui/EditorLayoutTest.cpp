// The script editor's page: its layout with the shipped pictures and with
// wide playback buttons, and the steps of the sliding notes strip.
#include <gtest/gtest.h>

#include <vector>

#include "ui/EditorLayout.h"
#include "ui/NotesSlide.h"

namespace {

// Checks the geometry of the editor's page and the steps of its sliding strip as plain numbers.
// The layout tests take picture sizes from shippedParts, pass them to EditorLayout::of and compare
// the boxes it returns; the slide test feeds NotesSlide::step its own result until the goal is
// reached.
EditorLayout::Parts shippedParts(int32_t playbackWidth = 30) {
    EditorLayout::Parts parts;
    for (Extent& e : parts.playback) e = Extent{playbackWidth, 18};
    parts.expand = Extent{30, 18};
    parts.help = parts.expose = parts.lose = Extent{71, 18};
    return parts;
}

TEST(EditorLayout, NormalAndExpandedWithTheShippedPictures) {
    struct Case {
        bool expanded;
        Extent page;
        Box picture, script;
        // In the normal row five buttons of 30 take 150 of the picture's 280, so they start at
        // (280 - 150) / 2 = 65 and the last is at 65 + 4 * 30 = 185. The other row is packed
        // against the page's right edge: 640 - 71 = 569 for lose, then 498 and 427.
        int32_t reload, stepOn, y, expand, help, expose, lose;
    } cases[] = {
        {false, {640, 314}, {0, 0, 280, 280}, {290, 0, 350, 280}, 65, 185, 290, 387, 427, 498, 569},
        {true, {890, 434}, {0, 0, 400, 400}, {410, 0, 480, 400}, 125, 245, 410, 637, 677, 748, 819},
    };
    for (const Case& c : cases) {
        const EditorLayout l = EditorLayout::of(shippedParts(), c.expanded);
        EXPECT_EQ(l.page, c.page);
        EXPECT_EQ(l.picture, c.picture);
        EXPECT_EQ(l.script, c.script);
        EXPECT_EQ(l.playback[0], (Box{c.reload, c.y, 30, 18}));
        EXPECT_EQ(l.playback[4], (Box{c.stepOn, c.y, 30, 18}));
        for (int i = 1; i < EditorLayout::kPlaybackButtons; ++i) EXPECT_EQ(l.playback[i].x, l.playback[i - 1].right());
        EXPECT_EQ(l.expand, (Box{c.expand, c.y, 30, 18}));
        EXPECT_EQ(l.help.x, c.help);
        EXPECT_EQ(l.expose.x, c.expose);
        EXPECT_EQ(l.lose, (Box{c.lose, c.y, 71, 18}));
        EXPECT_EQ(l.lose.right(), l.page.width);
    }
}

TEST(EditorLayout, WidePlaybackButtonsWidenThePictureAndTheScriptMovesAside) {
    const EditorLayout l = EditorLayout::of(shippedParts(80), false);
    // Five buttons of 80 need 400, more than the usual 280, so the width follows the buttons while
    // the height stays.
    EXPECT_EQ(l.picture, (Box{0, 0, 400, 280}));
    EXPECT_EQ(l.playback[0].x, 0);
    EXPECT_EQ(l.script.x, 410) << "the script starts beside the picture as laid out";
    EXPECT_GE(l.script.x, l.picture.right() + EditorLayout::kGap);
    EXPECT_EQ(l.page.width, 760);
}

std::vector<int32_t> slide(int32_t from, int32_t to) {
    std::vector<int32_t> steps;
    // The cap of 100 makes a step that never arrives fail the comparison instead of hanging the
    // test.
    for (int32_t h = from; h != to && steps.size() < 100;) steps.push_back(h = NotesSlide::step(h, to));
    return steps;
}

TEST(EditorLayout, TheNotesStripSlidesThreeQuartersOfTheWayEachStep) {
    // The move is rounded down but is at least 1: from 30, three quarters of 10 gives 7 and so 37,
    // and from 39 the last pixel is still covered.
    EXPECT_EQ(slide(0, 40), (std::vector<int32_t>{30, 37, 39, 40}));
    EXPECT_EQ(slide(40, 0), (std::vector<int32_t>{10, 3, 1, 0}));
    EXPECT_EQ(slide(0, 25), (std::vector<int32_t>{18, 23, 24, 25}));
    EXPECT_EQ(slide(0, 1), (std::vector<int32_t>{1}));
    // slide would return no steps here, so a strip at rest is checked through step itself.
    EXPECT_EQ(NotesSlide::step(24, 24), 24);
    EXPECT_EQ(NotesSlide::heightFor(15), 24) << "one line of 12 pixels measured from 3 down";
}

}  // namespace
