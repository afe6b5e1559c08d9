#include <gtest/gtest.h>

#include "ui/MuseumGrid.h"
#include "ui/PreviewLayout.h"

namespace {

TEST(MuseumGrid, ColumnsGrowWithTheSquareRootOfTheEntriesNeverBelowThree) {
    struct Case {
        uint32_t entries;
        int32_t rowHeight;
        uint32_t columns, rows;
        int32_t width;
    } cases[] = {
        {0, 16, 3, 0, 396},  {0, 15, 3, 0, 396},  {1, 16, 3, 1, 396},  {21, 16, 3, 7, 396},
        {21, 15, 3, 7, 396}, {22, 15, 3, 8, 396}, {38, 15, 3, 13, 396}, {38, 16, 4, 10, 528},
        {40, 15, 4, 10, 528}, {4096, 16, 32, 128, 4224},
    };
    for (const Case& c : cases) {
        MuseumGrid grid(c.entries, c.rowHeight, 132, 12);
        EXPECT_EQ(grid.columns(), c.columns) << c.entries << " entries, rows of " << c.rowHeight;
        EXPECT_EQ(grid.rows(), c.rows) << c.entries << " entries, rows of " << c.rowHeight;
        EXPECT_EQ(grid.panel().width, c.width) << c.entries << " entries, rows of " << c.rowHeight;
        EXPECT_EQ(grid.panel().height, int32_t(c.rows) * c.rowHeight + 12 + 12);
    }
}

TEST(MuseumGrid, FillsEachColumnFromTopToBottomBeforeTheNext) {
    MuseumGrid grid(21, 16, 132, 20);
    struct Case {
        uint32_t position;
        Box option;
    } cases[] = {
        {0, {0, 20, 129, 16}},   {1, {0, 36, 129, 16}},    {5, {0, 100, 129, 16}},
        {6, {0, 116, 129, 16}},  {7, {132, 20, 129, 16}},  {20, {264, 116, 129, 16}},
    };
    for (const Case& c : cases) {
        Box b = grid.option(c.position);
        EXPECT_EQ(b, c.option) << c.position << ": " << b.x << "," << b.y;
    }
    // With the user's painting, 22 entries: the last is at column 2, row 5 of 8.
    MuseumGrid withUser(22, 15, 132, 12);
    EXPECT_EQ(withUser.option(21), (Box{264, 12 + 5 * 15, 129, 15}));
}

TEST(MuseumGrid, NoSizesGiveTheLeastGrid) {
    MuseumGrid grid(21, 0, 0, 0);
    EXPECT_EQ(grid.columns(), 3u);
    EXPECT_EQ(grid.rows(), 7u);
    EXPECT_EQ(grid.panel(), (Extent{0, 12}));
}

TEST(PreviewLayout, OpensBesideThePointerAndToTheLeftOrAboveNearTheEdges) {
    const Extent screen{1280, 1035};
    const Extent card{310, 160};
    struct Case {
        int32_t cx, cy, x, y;
    } cases[] = {
        {600, 500, 600, 520},   // room on both sides
        {1200, 500, 890, 520},  // near the right edge: to the left of the pointer
        {600, 950, 600, 770},   // near the bottom: above it
        {1200, 950, 890, 770},  // the corner: both
        {970, 855, 970, 875},   // exactly fits: 970 + 310 = 1280, 855 + 160 + 20 = 1035
        {971, 856, 661, 676},   // one more pixel does not
    };
    for (const Case& c : cases) {
        Box b = PreviewLayout::place(c.cx, c.cy, card, screen);
        EXPECT_EQ(b, (Box{c.x, c.y, 310, 160})) << c.cx << "," << c.cy << " -> " << b.x << "," << b.y;
    }
}

TEST(PreviewLayout, TheTextColumnBesideThePictureOrAloneWithoutOne) {
    using M = PreviewLayout::Measure;
    // Title and derivation of one line, a note of two lines 140 wide (the dialog font under Wine).
    M texts[3] = {M{true, 120, 12}, M{true, 90, 12}, M{true, 140, 24}};
    PreviewLayout painting = PreviewLayout::of(true, texts);
    EXPECT_EQ(painting.textLeft, 160);
    EXPECT_EQ(painting.picture, (Box{5, 5, 150, 150}));
    EXPECT_EQ(painting.texts[0], (Box{165, 5, 150, 12}));
    EXPECT_EQ(painting.texts[1], (Box{165, 17, 150, 12}));
    EXPECT_EQ(painting.texts[2], (Box{165, 34, 150, 24}));
    EXPECT_EQ(painting.card, (Extent{310, 160}));
    EXPECT_EQ(PreviewLayout::measureBox(true, 34), (Box{165, 34, 150, 1}));

    // A playlist: no picture, texts from the left edge, a title and notes without derivation.
    M playlist[3] = {M{true, 100, 12}, M{}, M{true, 150, 36}};
    PreviewLayout list = PreviewLayout::of(false, playlist);
    EXPECT_EQ(list.textLeft, 0);
    EXPECT_EQ(list.picture, (Box{}));
    EXPECT_EQ(list.texts[1], (Box{}));
    EXPECT_EQ(list.texts[2], (Box{5, 22, 150, 36}));
    EXPECT_EQ(list.card, (Extent{160, 63}));
    EXPECT_EQ(PreviewLayout::measureBox(false, 5), (Box{5, 5, 150, 1}));

    // Nothing to show: a card of 5 pixels across.
    M none[3] = {};
    EXPECT_EQ(PreviewLayout::of(false, none).card, (Extent{5, 15}));
    // A picture with short texts keeps the picture's room.
    M shortTitle[3] = {M{true, 0, 12}, M{}, M{}};
    EXPECT_EQ(PreviewLayout::of(true, shortTitle).card, (Extent{170, 160}));
}

}  // namespace
