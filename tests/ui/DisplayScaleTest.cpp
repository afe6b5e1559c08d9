// The configuration interface at 120, 144 and more dpi: the pixel numbers
// grow by dpi / 96, rounded as the pictures are, and every layout made from
// pictures grown that way is the 96-dpi layout, larger, with nothing out of
// its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/ConfigureLayout.h"
#include "ui/DisplayScale.h"
#include "ui/EditorLayout.h"
#include "ui/MuseumGrid.h"
#include "ui/NotesSlide.h"
#include "ui/PopupLayout.h"
#include "ui/PreviewLayout.h"
#include "ui/StripLayout.h"

namespace {

const int32_t kDpis[] = {96, 120, 144, 168, 192};

// A picture of the module at the scale, as it is made (MulDiv of each side)
// and as a button holds it (`grow` more pixels at 96 dpi for its press).
Extent picture(Extent at96, DisplayScale s, int32_t grow = 0) {
    return Extent{s.of(at96.width) + s.of(grow), s.of(at96.height) + s.of(grow)};
}

bool inside(const Box& b, const Extent& area) {
    return b.x >= 0 && b.y >= 0 && b.right() <= area.width && b.bottom() <= area.height;
}

bool overlap(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// `actual` is `at96` grown by the scale, give or take the rounding of the
// few pieces it is the sum of.
::testing::AssertionResult grownFrom(const Extent& actual, const Extent& at96, DisplayScale s, int32_t slack) {
    const Extent ideal = s.of(at96);
    if (std::abs(actual.width - ideal.width) <= slack && std::abs(actual.height - ideal.height) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.width << "x" << actual.height << " at " << s.dpi()
                                         << " dpi, not about " << ideal.width << "x" << ideal.height;
}

TEST(DisplayScale, PixelsGrowByDpiOver96RoundedHalvesAwayFromZero) {
    struct Case {
        int32_t dpi, pixels, scaled;
    } cases[] = {
        {96, 5, 5},    {96, 0, 0},     {120, 5, 6},     {120, 2, 3},       // 6.25, 2.5
        {144, 5, 8},   {144, 1, 2},    {144, 150, 225}, {144, -5, -8},     // 7.5, 1.5
        {120, 235, 294}, {192, 3, 6},  {72, 4, 3},                         // 293.75
        // What no screen says (a failed query, a corrupt setting) is 96.
        {0, 5, 5},     {-144, 5, 5},   {47, 5, 5},      {961, 5, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayScale(c.dpi).of(c.pixels), c.scaled) << c.dpi << " " << c.pixels;
    EXPECT_TRUE(DisplayScale().isBase());
    EXPECT_EQ(DisplayScale(0), DisplayScale());
    EXPECT_EQ(DisplayScale(144).of(Extent{150, 51}), (Extent{225, 77}));
}

EditorLayout::Parts editorParts(DisplayScale s) {
    EditorLayout::Parts parts;
    for (Extent& e : parts.playback) e = picture({28, 16}, s, 2);
    parts.expand = picture({28, 16}, s, 2);
    parts.help = parts.expose = parts.lose = picture({69, 16}, s, 2);
    return parts;
}

TEST(DisplayScale, TheEditorIsThe96DpiEditorLargerWithItsPanesAsTallAsTheScale) {
    // What the module laid out under Wine at 120 and 144 dpi.
    struct Case {
        int32_t dpi;
        Extent page;
        Box picture, script;
        int32_t buttonsTop;
    } cases[] = {
        {96, {640, 314}, {0, 0, 280, 280}, {290, 0, 350, 280}, 290},
        {120, {801, 393}, {0, 0, 350, 350}, {363, 0, 438, 350}, 363},
        {144, {960, 471}, {0, 0, 420, 420}, {435, 0, 525, 420}, 435},
    };
    for (const Case& c : cases) {
        const EditorLayout l = EditorLayout::of(editorParts(DisplayScale(c.dpi)), false, DisplayScale(c.dpi));
        EXPECT_EQ(l.page, c.page) << c.dpi;
        EXPECT_EQ(l.picture, c.picture) << c.dpi;
        EXPECT_EQ(l.script, c.script) << c.dpi;
        EXPECT_EQ(l.lose.y, c.buttonsTop) << c.dpi;
    }
    for (int32_t dpi : kDpis) {
        const DisplayScale s(dpi);
        for (bool expanded : {false, true}) {
            SCOPED_TRACE(::testing::Message() << dpi << " dpi" << (expanded ? ", expanded" : ""));
            const EditorLayout base = EditorLayout::of(editorParts(DisplayScale()), expanded);
            const EditorLayout l = EditorLayout::of(editorParts(s), expanded, s);
            EXPECT_TRUE(grownFrom(l.page, base.page, s, 3));
            // The script's pane is as tall as the scale makes it, so that a
            // font grown by the same scale shows as many lines.
            EXPECT_EQ(l.script.height, s.of(base.script.height));
            std::vector<Box> buttons(std::begin(l.playback), std::end(l.playback));
            buttons.insert(buttons.end(), {l.expand, l.help, l.expose, l.lose});
            for (size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_TRUE(inside(buttons[i], l.page)) << "button " << i;
                EXPECT_GE(buttons[i].y, l.script.bottom()) << "button " << i << " under the panes";
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlap(buttons[i], buttons[j])) << "buttons " << i << " and " << j;
            }
            EXPECT_TRUE(inside(l.picture, l.page));
            EXPECT_TRUE(inside(l.script, l.page));
            EXPECT_FALSE(overlap(l.picture, l.script));
            EXPECT_GT(l.help.x, l.expand.right()) << "Expand stands apart from Help";
        }
    }
}

TEST(DisplayScale, TheDialogKeepsItsProportionsAndEveryPartInsideAtEveryScale) {
    const Extent pages96[] = {{100, 30}, {396, 129}, {640, 314}, {890, 434}};
    for (int32_t dpi : kDpis) {
        const DisplayScale s(dpi);
        for (const Extent& page96 : pages96) {
            SCOPED_TRACE(::testing::Message() << dpi << " dpi, page " << page96.width << "x" << page96.height);
            const ConfigureLayout::Parts base{page96, {235, 102}, {213, 50}, {74, 29}, {74, 29}};
            const ConfigureLayout::Parts grown{s.of(page96), picture({235, 102}, s), picture({213, 50}, s),
                                               picture({72, 27}, s, 2), picture({72, 27}, s, 2)};
            const ConfigureLayout at96 = ConfigureLayout::of(base);
            const ConfigureLayout l = ConfigureLayout::of(grown, s);
            EXPECT_TRUE(grownFrom(l.client, at96.client, s, 4));
            for (const Box& b : {l.page, l.save, l.close, l.logo, l.strip}) EXPECT_TRUE(inside(b, l.client));
            EXPECT_GE(l.page.y, l.logo.bottom());
            EXPECT_LE(l.page.bottom(), l.strip.y + s.of(5)) << "the page ends above the buttons";
            EXPECT_LT(l.save.right(), l.close.x);
            EXPECT_LE(l.strip.right(), l.save.x);
            // The gaps grow too: Close stands as far in from the corner as
            // at 96 dpi, scaled.
            EXPECT_EQ(l.client.width - l.close.right(), s.of(5));
        }
        // The small page's least room grows with the scale.
        const ConfigureLayout::Parts empty{{0, 0}, {}, {}, {}, {}};
        EXPECT_EQ(ConfigureLayout::of(empty, s).client, (Extent{s.of(200), s.of(50) + 4 * s.of(5)})) << dpi;
    }
}

TEST(DisplayScale, ListStripBoxesAndCardGrowTheirGapsWithTheScale) {
    for (int32_t dpi : kDpis) {
        const DisplayScale s(dpi);
        SCOPED_TRACE(::testing::Message() << dpi << " dpi");
        // The list's rows and columns come from the font; its gaps from the scale.
        const MuseumGrid grid(21, 21, 198, 21, s);
        EXPECT_EQ(grid.option(0), (Box{0, 21, 198 - s.of(3), 21}));
        EXPECT_EQ(grid.panel().height, int32_t(grid.rows()) * 21 + 21 + s.of(12));

        const Extent about = picture({72, 27}, s, 2), mode = picture({72, 27}, s, 2);
        const Extent lamp = picture({12, 14}, s), label = picture({82, 16}, s);
        const Extent switchSize{lamp.width + s.of(5) + label.width + s.of(1), label.height + s.of(1)};
        const StripLayout strip = StripLayout::of(s.of(436), about, mode, switchSize, switchSize, s);
        EXPECT_EQ(strip.about, (Box{s.of(5), s.of(5), about.width, about.height}));
        EXPECT_EQ(strip.mode.x, about.width + 2 * s.of(5));
        EXPECT_FALSE(overlap(strip.fullScreen, strip.directX)) << "the switches stand one above the other";
        EXPECT_FALSE(overlap(strip.mode, strip.fullScreen));

        const Extent text{s.of(210), s.of(36)}, figure = picture({74, 78}, s);
        const PopupLayout box = PopupLayout::question(text, figure, picture({67, 27}, s, 2), picture({67, 27}, s, 2), s);
        EXPECT_EQ(box.text, (Box{figure.width + s.of(5), s.of(5), text.width, text.height}));
        for (const Box& b : {box.icon, box.text, box.first, box.second}) EXPECT_TRUE(inside(b, box.client));
        EXPECT_FALSE(overlap(box.text, box.first));

        // The card's thumbnail is painted at the scale, its text column as wide.
        const PreviewLayout::Measure measures[PreviewLayout::kTexts] = {
            {true, s.of(80), s.of(13)}, {true, s.of(120), s.of(26)}, {true, s.of(150), s.of(39)}};
        const PreviewLayout card = PreviewLayout::of(true, measures, s);
        EXPECT_EQ(card.picture, (Box{s.of(5), s.of(5), s.of(150), s.of(150)}));
        EXPECT_EQ(card.textLeft, s.of(160));
        EXPECT_EQ(PreviewLayout::measureBox(true, 0, s), (Box{s.of(160) + s.of(5), 0, s.of(150), 1}));
        EXPECT_GE(card.card.width, card.picture.right() + s.of(5));
        for (const Box& b : card.texts) EXPECT_TRUE(inside(b, card.card));
        const Box below = PreviewLayout::place(100, 100, card.card, {1920, 1080}, s);
        EXPECT_EQ(below.y, 100 + s.of(20));
    }
    EXPECT_EQ(NotesSlide::heightFor(15, DisplayScale(144)), 15 + 14) << "the strip's margin of 9 at 144 dpi";
}

}  // namespace
