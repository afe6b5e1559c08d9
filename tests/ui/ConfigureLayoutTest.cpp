// The configuration dialog's layout with the shipped pictures: header 235 x 102,
// logo 213 x 50, Save and Close 74 x 29.
#include <gtest/gtest.h>

#include "ui/ConfigureLayout.h"
#include "ui/PopupLayout.h"
#include "ui/StripLayout.h"

namespace {

ConfigureLayout::Parts shipped(Extent page) {
    return ConfigureLayout::Parts{page, {235, 102}, {213, 50}, {74, 29}, {74, 29}};
}

::testing::AssertionResult boxIs(const Box& box, Box expected) {
    if (box == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << box.x << "," << box.y << " " << box.width << "x" << box.height
                                         << ") instead of (" << expected.x << "," << expected.y << " "
                                         << expected.width << "x" << expected.height << ")";
}

TEST(ConfigureLayout, PlacesPageButtonsLogoAndStripForEachPage) {
    struct Case {
        const char* page;
        Extent size;
        Extent client;
        Box page_, close, save, logo, strip;
    } cases[] = {
        // A small page: at least 200 wide with its margins and 50 high; the header decides the width.
        {"100 x 30", {100, 30}, {435, 251}, {137, 162, 100, 30}, {356, 217, 74, 29}, {277, 217, 74, 29},
         {111, 107, 213, 50}, {0, 212, 272, 39}},
        // The painting list under Wine: 3 columns of 132, rows of 15 under a 12-pixel header.
        {"museum", {396, 7 * 15 + 12 + 12}, {436, 162 + 129 + 39}, {20, 162, 396, 129}, {357, 296, 74, 29},
         {278, 296, 74, 29}, {111, 107, 213, 50}, {0, 291, 273, 39}},
        // The editor, normal and expanded.
        {"editor", {640, 314}, {680, 515}, {20, 162, 640, 314}, {601, 481, 74, 29}, {522, 481, 74, 29},
         {233, 107, 213, 50}, {0, 476, 517, 39}},
        {"editor expanded", {890, 434}, {930, 635}, {20, 162, 890, 434}, {851, 601, 74, 29}, {772, 601, 74, 29},
         {358, 107, 213, 50}, {0, 596, 767, 39}},
        // An empty page still gets the least room.
        {"0 x 0", {0, 0}, {435, 251}, {137, 162, 0, 0}, {356, 217, 74, 29}, {277, 217, 74, 29},
         {111, 107, 213, 50}, {0, 212, 272, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ConfigureLayout layout = ConfigureLayout::of(shipped(c.size));
        EXPECT_EQ(layout.client, c.client) << layout.client.width << "x" << layout.client.height;
        EXPECT_TRUE(boxIs(layout.page, c.page_));
        EXPECT_TRUE(boxIs(layout.close, c.close));
        EXPECT_TRUE(boxIs(layout.save, c.save));
        EXPECT_TRUE(boxIs(layout.logo, c.logo));
        EXPECT_TRUE(boxIs(layout.strip, c.strip));
    }
}

TEST(ConfigureLayout, MissingPicturesGiveZeroSizesAndTheLayoutStillHolds) {
    ConfigureLayout layout = ConfigureLayout::of(ConfigureLayout::Parts{{100, 30}, {}, {}, {}, {}});
    EXPECT_EQ(layout.client, (Extent{200, 70}));
    EXPECT_TRUE(boxIs(layout.page, {20, 10, 100, 30}));
    EXPECT_TRUE(boxIs(layout.close, {195, 65, 0, 0}));
    EXPECT_TRUE(boxIs(layout.save, {190, 65, 0, 0}));
}

TEST(ConfigureLayout, CentresOnlyTheFirstTime) {
    const Extent screen{1280, 1035};  // what Wine reports on a 1280 x 1024 screen
    const Box window{300, 40, 441, 274};
    EXPECT_TRUE(boxIs(ConfigureLayout::place(true, window, screen), {419, 380, 441, 274}));
    // The second layout keeps the dialog where it is, whatever its new size.
    const Box moved{12, 34, 686, 538};
    EXPECT_TRUE(boxIs(ConfigureLayout::place(false, moved, screen), moved));
}

TEST(ConfigureLayout, ADialogThatGrewPastTheScreenComesBackJustFarEnough) {
    const Extent screen{1280, 1035};
    struct Case {
        Box current;
        Box placed;
    } cases[] = {
        {{419, 249, 936, 660}, {344, 249, 936, 660}},    // the editor expanded from the centred museum
        {{900, 800, 686, 538}, {594, 497, 686, 538}},    // past both edges
        {{-20, -5, 686, 538}, {-20, -5, 686, 538}},      // already off to the left and top: left alone
        {{100, 100, 1400, 1100}, {0, 0, 1400, 1100}},    // larger than the screen: its top-left corner shows
    };
    for (const Case& c : cases) EXPECT_TRUE(boxIs(ConfigureLayout::place(false, c.current, screen), c.placed));
}

TEST(PopupLayout, FigureTextAndButtonsOfTheMessageBoxes) {
    // The text item of 140 x 24 dialog units is 210 x 36 under Wine.
    const Extent text{210, 36};
    const Extent ok{74, 29}, yes{69, 29}, no{69, 29};
    PopupLayout info = PopupLayout::information(text, {74, 78}, ok);
    EXPECT_EQ(info.client, (Extent{294, 78}));
    EXPECT_TRUE(boxIs(info.icon, {0, 0, 74, 78}));
    EXPECT_TRUE(boxIs(info.text, {79, 5, 210, 36}));
    EXPECT_TRUE(boxIs(info.first, {215, 49, 74, 29}));

    PopupLayout bare = PopupLayout::information(text, {}, ok);
    EXPECT_EQ(bare.client, (Extent{220, 75}));
    EXPECT_TRUE(boxIs(bare.first, {141, 46, 74, 29}));

    PopupLayout warning = PopupLayout::question(text, {63, 78}, yes, no);
    EXPECT_EQ(warning.client, (Extent{283, 78}));
    EXPECT_TRUE(boxIs(warning.second, {209, 49, 69, 29}));
    EXPECT_TRUE(boxIs(warning.first, {140, 49, 69, 29}));

    PopupLayout notice = PopupLayout::question(text, {74, 78}, yes, no);
    EXPECT_TRUE(boxIs(notice.second, {220, 49, 69, 29}));
    EXPECT_TRUE(boxIs(notice.first, {151, 49, 69, 29}));
}

TEST(PopupLayout, ATextThatNeedsMoreLinesMakesTheBoxTaller) {
    // Four lines of 12 pixels: the box grows past the figure and the button stays under the text.
    PopupLayout info = PopupLayout::information({210, 48}, {74, 78}, {74, 29});
    EXPECT_EQ(info.client, (Extent{294, 87}));
    EXPECT_TRUE(boxIs(info.first, {215, 58, 74, 29}));
    EXPECT_GE(info.first.y, info.text.bottom());
    PopupLayout question = PopupLayout::question({210, 60}, {74, 78}, {69, 29}, {69, 29});
    EXPECT_EQ(question.client.height, 99);
    EXPECT_GE(question.first.y, question.text.bottom());
}

TEST(PopupLayout, ResizingKeepsTheCentre) {
    // A window 6 wider and 25 higher than its client, 220 x 75 growing to 294 x 87.
    Box grown = keepCentre({500, 400, 226, 100}, {220, 75}, {294, 87});
    EXPECT_TRUE(boxIs(grown, {463, 394, 300, 112}));
    Box same = keepCentre({500, 400, 226, 100}, {220, 75}, {220, 75});
    EXPECT_TRUE(boxIs(same, {500, 400, 226, 100}));
}

TEST(StripLayout, SwitchesAreCentredOnTheDialogAboutAndModeAtTheLeft) {
    // Switches 92 x 17 (lamp 12 + 5, label 74 + 1), buttons 74 x 29.
    struct Case {
        int32_t width, switchX;
    } cases[] = {{436, 172}, {680, 294}, {930, 419}};
    for (const Case& c : cases) {
        StripLayout strip = StripLayout::of(c.width, {74, 29}, {74, 29}, {92, 17}, {92, 17});
        EXPECT_TRUE(boxIs(strip.fullScreen, {c.switchX, 0, 92, 17})) << c.width;
        EXPECT_TRUE(boxIs(strip.directX, {c.switchX, 19, 92, 17})) << c.width;
        EXPECT_TRUE(boxIs(strip.about, {5, 5, 74, 29}));
        EXPECT_TRUE(boxIs(strip.mode, {84, 5, 74, 29}));
    }
}

}  // namespace
