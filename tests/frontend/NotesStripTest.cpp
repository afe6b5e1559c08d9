// The notes strip of `tilbex show FILE --watch`: how it slides, what it
// draws, and how it lays a long message out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/NotesStrip.h"
#include "frontend/WindowImage.h"
#include "tests/frontend/BoxPainter.h"

namespace {

// A 60 x 28 lower edge: blue, with a red first column.
PictureShelf::Picture edge() {
    PictureShelf::Picture p;
    p.width = 60;
    p.height = 28;
    p.pixels.assign(60 * 28, 0x0000FFu);
    for (int y = 0; y < 28; ++y) p.pixels[size_t(y) * 60] = 0xFF0000u;
    return p;
}

std::vector<int32_t> slide(NotesStrip& strip) {
    std::vector<int32_t> heights;
    while (strip.step()) heights.push_back(strip.height());
    return heights;
}

TEST(NotesStrip, SlidesInByThreeQuartersOfTheWayAndOutTheSameWay) {
    PictureShelf::Picture background = edge();
    BoxPainter painter(28);  // a strip of 28 + 12 = 40 pixels
    NotesStrip strip(&painter, background);
    strip.setWidth(300);
    EXPECT_EQ(strip.height(), 0);
    EXPECT_FALSE(strip.step());

    strip.setText("Error in line 3: invalid or missed number xyz");
    EXPECT_EQ(strip.fullHeight(), 40);
    EXPECT_EQ(strip.height(), 0);
    EXPECT_TRUE(strip.sliding());
    EXPECT_EQ(slide(strip), (std::vector<int32_t>{30, 37, 39, 40}));
    EXPECT_FALSE(strip.sliding());

    // Another message slides in from nothing again.
    strip.setText("Error in line 4: bad parameter phase");
    EXPECT_EQ(strip.height(), 0);
    EXPECT_EQ(slide(strip).back(), 40);

    // Cleared: it slides away, and a slide can turn back half way.
    strip.setText("");
    EXPECT_EQ(slide(strip), (std::vector<int32_t>{10, 3, 1, 0}));
    strip.setText("This script has invalid or missed passport");
    strip.step();
    strip.setText("");
    EXPECT_EQ(slide(strip), (std::vector<int32_t>{8, 2, 1, 0}));
}

TEST(NotesStrip, DrawsTheBandTheEdgeAndTheTextOverTheTopOfThePicture) {
    PictureShelf::Picture background = edge();
    BoxPainter painter(20);  // a strip of 32 pixels: 4 rows of band above the edge
    NotesStrip strip(&painter, background);
    const Rect canvas{10, 50, 130, 150};
    strip.setWidth(canvas.right - canvas.left);
    strip.setText("ab");
    while (strip.step()) {
    }
    ASSERT_EQ(strip.height(), 32);

    WindowImage image;
    image.resize(200, 200);
    image.fill(image.bounds(), 0x808080);
    strip.drawOver(image, canvas);
    EXPECT_EQ(image.pixel(20, 50), NotesStrip::kBandColour);
    EXPECT_EQ(image.pixel(40, 53), NotesStrip::kBandColour);
    // Text at (3, 3), 12 x 20 black over band and edge.
    EXPECT_EQ(image.pixel(13, 53), 0x000000u);
    EXPECT_EQ(image.pixel(24, 72), 0x000000u);
    EXPECT_EQ(image.pixel(25, 72), 0x0000FFu);
    // The edge tiled from the strip's left, every 60 pixels.
    EXPECT_EQ(image.pixel(10, 60), 0xFF0000u);
    EXPECT_EQ(image.pixel(70, 81), 0xFF0000u);
    EXPECT_EQ(image.pixel(71, 81), 0x0000FFu);
    // Nothing outside the canvas, nothing below the strip.
    EXPECT_EQ(image.pixel(9, 60), 0x808080u);
    EXPECT_EQ(image.pixel(130, 60), 0x808080u);
    EXPECT_EQ(image.pixel(20, 49), 0x808080u);
    EXPECT_EQ(image.pixel(20, 82), 0x808080u);

    // Half slid in: the strip's lower part shows at the canvas's top.
    strip.setText("ab");
    strip.step();  // 24 of 32
    image.fill(image.bounds(), 0x808080);
    strip.drawOver(image, canvas);
    EXPECT_EQ(image.pixel(20, 50 + 23), 0x0000FFu);
    EXPECT_EQ(image.pixel(20, 50 + 24), 0x808080u);
    EXPECT_EQ(image.pixel(13, 50), 0x000000u);  // text row 11 of 20
}

TEST(NotesStrip, BreaksALongMessageAtBlanksToFitItsWidth) {
    PictureShelf::Picture none;
    BoxPainter painter(10);
    NotesStrip strip(&painter, none);
    // 60 - 6 pixels: nine characters to a line.
    strip.setWidth(60);
    strip.setText("Error in line 3: bad parameter averyverylongword");
    EXPECT_EQ(strip.lines(), (std::vector<std::string>{"Error in", "line 3:", "bad", "parameter",
                                                        "averyverylongword"}));
    EXPECT_EQ(strip.fullHeight(), 5 * 10 + 12);
    // Wider, fewer lines; the strip keeps what shows of it.
    slide(strip);
    strip.setWidth(600);
    EXPECT_EQ(strip.lines().size(), 1u);
    EXPECT_EQ(strip.fullHeight(), 22);
    EXPECT_EQ(strip.height(), 22);
    EXPECT_FALSE(strip.sliding());

    // Without a font the band still shows, one line tall.
    NotesStrip bare(nullptr, none);
    bare.setWidth(100);
    bare.setText("Error in line 1: unexpected statement x");
    EXPECT_EQ(bare.fullHeight(), 25);
    WindowImage image;
    image.resize(100, 40);
    slide(bare);
    bare.drawOver(image, image.bounds());
    EXPECT_EQ(image.pixel(50, 10), NotesStrip::kBandColour);
}

}  // namespace
