#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "engine/Pattern.h"
#include "exhibition/BitmapIds.h"
#include "exhibition/Exhibition.h"
#include "exhibition/FrameStyle.h"
#include "frontend/PictureShelf.h"
#include "frontend/TextPainter.h"
#include "frontend/Utf8.h"
#include "frontend/ViewerHost.h"
#include "frontend/WindowImage.h"
#include "settings/SettingsStore.h"
#include "tests/support/FakeTemplate.h"
#include "tests/support/TestMuseum.h"

namespace {

// A 24-bit bottom-up Windows bitmap whose pixels come from `colour(x, y)`.
std::vector<unsigned char> bitmap(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour) {
    const int32_t stride = (w * 3 + 3) & ~3;
    const uint32_t size = 54 + uint32_t(stride * h);
    std::vector<unsigned char> b(size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            size_t at = 54 + size_t(h - 1 - y) * size_t(stride) + size_t(x) * 3;
            b[at] = uint8_t(c);
            b[at + 1] = uint8_t(c >> 8);
            b[at + 2] = uint8_t(c >> 16);
        }
    return b;
}

// Every picture of the show as a bitmap of its size, each piece in a colour
// of its own, the wall tile with a pattern that shows where each tile starts.
class SyntheticPictures {
public:
    SyntheticPictures() {
        for (int s = 0; s < FrameStyle::kStyles; ++s)
            for (int p = 0; p < FrameStyle::kPieces; ++p) {
                const FrameStyle::Picture& piece = FrameStyle::style(s).pieces[p];
                add(piece.bitmapId, piece.width, piece.height, [=](int32_t x, int32_t y) {
                    return p == FrameStyle::Wall ? wallColour(x, y) : pieceColour(s, p);
                });
            }
        add(kLoadingBitmap, 154, 91, [](int32_t, int32_t) { return 0xFFFFFFu; });
        add(kNoPictureBitmap, 77, 76, [](int32_t, int32_t) { return 0xFF0000u; });
        // The logo: its key colour shows through.
        add(kLogoBitmap, 213, 50, [](int32_t x, int32_t) { return x < 100 ? kKeyColour : 0x0000FFu; });
        add(kBackgroundBitmap, 150, 150, [](int32_t, int32_t) { return 0x00FF00u; });
    }
    PictureShelf shelf() const {
        std::vector<PictureShelf::Source> sources;
        for (const auto& f : files_) sources.push_back({f.first, f.second.data(), uint32_t(f.second.size())});
        return PictureShelf(sources);
    }
    static uint32_t wallColour(int32_t x, int32_t y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40; }
    static uint32_t pieceColour(int s, int p) { return 0x800000u | uint32_t(s) << 12 | uint32_t(p) << 4; }

private:
    void add(uint32_t id, int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour) {
        files_.emplace_back(id, bitmap(w, h, colour));
    }
    std::vector<std::pair<uint32_t, std::vector<unsigned char>>> files_;
};

// Writes every text as a 1 x 1 dot of its colour at its corner, and keeps it.
class DotText : public TextPainter {
public:
    void write(WindowImage& image, const char* text, int32_t x, int32_t y, uint32_t colour) override {
        written.push_back(text);
        image.fill(Rect{x, y, x + 1, y + 1}, colour);
    }
    void measure(const char*, int32_t& w, int32_t& h) override { w = h = 1; }
    std::vector<std::string> written;
};

TEST(WindowImage, ClipsEveryDrawingToItselfAndTracksWhatChanged) {
    WindowImage image;
    image.resize(10, 8);
    EXPECT_EQ(image.takeChanged(), (Rect{0, 0, 10, 8}));
    EXPECT_EQ(image.takeChanged(), Rect{});

    image.fill(Rect{-5, -5, 3, 2}, 0x112233);
    EXPECT_EQ(image.pixel(0, 0), 0x112233u);
    EXPECT_EQ(image.pixel(2, 1), 0x112233u);
    EXPECT_EQ(image.pixel(3, 1), 0u);
    EXPECT_EQ(image.takeChanged(), (Rect{0, 0, 3, 2}));

    // A 4 x 4 source whose rows are 20 bytes apart, placed partly outside and clipped.
    std::vector<uint32_t> src(5 * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint32_t(i + 1);
    src[6] = kKeyColour;
    image.copy(reinterpret_cast<const uint8_t*>(src.data()), 4, 4, 20, 8, 6, Rect{0, 0, 100, 100}, true, kKeyColour);
    EXPECT_EQ(image.pixel(8, 6), 1u);
    EXPECT_EQ(image.pixel(9, 6), 2u);
    EXPECT_EQ(image.pixel(8, 7), 6u);  // rows are 5 pixels apart
    EXPECT_EQ(image.pixel(9, 7), 0u);  // src[6] is the key colour: left out
    image.copy(reinterpret_cast<const uint8_t*>(src.data()), 4, 4, 20, 8, 6, Rect{0, 0, 100, 100});
    EXPECT_EQ(image.pixel(9, 7), kKeyColour);
    EXPECT_EQ(image.takeChanged(), (Rect{8, 6, 10, 8}));

    // Far away, or with an empty clip: nothing at all.
    image.copy(reinterpret_cast<const uint8_t*>(src.data()), 4, 4, 20, INT32_MAX - 1, INT32_MIN + 1, image.bounds());
    image.copy(reinterpret_cast<const uint8_t*>(src.data()), 4, 4, 20, 0, 0, Rect{5, 5, 5, 9});
    EXPECT_EQ(image.takeChanged(), Rect{});

    // Text coverage: none, half and all of the colour.
    const uint8_t coverage[3] = {0, 128, 255};
    image.fill(image.bounds(), 0xFFFFFF);
    image.blend(coverage, 3, 1, 3, 0, 3, image.bounds(), 0x000000);
    EXPECT_EQ(image.pixel(0, 3), 0xFFFFFFu);
    EXPECT_EQ(image.pixel(1, 3), 0x7F7F7Fu);
    EXPECT_EQ(image.pixel(2, 3), 0x000000u);
}

class ShowDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        image.resize(1024, 768);
        SettingsStore::writeInt("TemplateId", 50);
    }
    void add(FakeTemplate* t) { Museum::instance()->add(t); }
    TestMuseum museum;
    SyntheticPictures pictures;
    PictureShelf shelf = pictures.shelf();
    WindowImage image;
    DotText text;
    ViewerHost host{image, shelf, &text};
};

TEST_F(ShowDrawing, TheFramedShowHangsTheCanvasInItsFrameOnTheWall) {
    add(new FakeTemplate(50, "Fifty", true, 1000, 1.0, 2, "Study"));
    Exhibition show(host);
    ASSERT_FALSE(show.fullScreen());
    ASSERT_EQ(show.onTimer(PaintTarget{}), ScreenSaver::kRepaint);
    image.fill(image.bounds(), 0xABABAB);
    show.onPaint(PaintTarget{});

    const FrameStyle::Picture* p = FrameStyle::style(1).pieces;
    const Rect c = show.canvasRect();
    const Rect outer{c.left - p[FrameStyle::LeftEdge].width, c.top - p[FrameStyle::TopEdge].height,
                     c.right + p[FrameStyle::RightEdge].width, c.bottom + p[FrameStyle::BottomEdge].height};
    // The wall is tiled from the window's corner, everywhere outside the frame.
    const int32_t tw = p[FrameStyle::Wall].width, th = p[FrameStyle::Wall].height;
    const Rect label = show.caption().label;
    const int32_t shadow = Exhibition::kShadowOffset;
    ASSERT_GT(label.width(), 0);
    for (int32_t y = 0; y < 768; y += 7)
        for (int32_t x = 0; x < 1024; x += 7) {
            bool onFrame = x >= outer.left && x < outer.right && y >= outer.top && y < outer.bottom;
            if (onFrame) continue;
            bool onLabel = x >= label.left && x < label.right + shadow && y >= label.top && y < label.bottom + shadow;
            if (onLabel) continue;
            ASSERT_EQ(image.pixel(x, y), SyntheticPictures::wallColour(x % tw, y % th)) << x << "," << y;
        }
    // The corners at the frame's corners, the edges between them, the canvas inside.
    auto colour = [](int piece) { return SyntheticPictures::pieceColour(1, piece); };
    EXPECT_EQ(image.pixel(outer.left, outer.top), colour(FrameStyle::TopLeft));
    EXPECT_EQ(image.pixel(outer.right - 1, outer.top), colour(FrameStyle::TopRight));
    EXPECT_EQ(image.pixel(outer.left, outer.bottom - 1), colour(FrameStyle::BottomLeft));
    EXPECT_EQ(image.pixel(outer.right - 1, outer.bottom - 1), colour(FrameStyle::BottomRight));
    EXPECT_EQ(image.pixel((c.left + c.right) / 2, outer.top), colour(FrameStyle::TopEdge));
    EXPECT_EQ(image.pixel((c.left + c.right) / 2, c.bottom), colour(FrameStyle::BottomEdge));
    EXPECT_EQ(image.pixel(outer.left, (c.top + c.bottom) / 2), colour(FrameStyle::LeftEdge));
    EXPECT_EQ(image.pixel(c.right, (c.top + c.bottom) / 2), colour(FrameStyle::RightEdge));
    // The fake painting draws nothing: its canvas shows its black buffer.
    EXPECT_EQ(image.pixel(c.left, c.top), 0u);
    EXPECT_EQ(image.pixel(c.right - 1, c.bottom - 1), 0u);
    // The caption: title and derivation at their places under the frame.
    ASSERT_EQ(text.written, (std::vector<std::string>{"Fifty", "Study"}));
    EXPECT_EQ(image.pixel(outer.left + 10, outer.bottom - 2), 0u);
    EXPECT_EQ(image.pixel(outer.left + 10, outer.bottom + 9), 0u);
    // Behind them the label, its top under the frame, its shadow below and to the right.
    EXPECT_EQ(image.pixel(label.left, label.bottom - 1), Exhibition::kLabelColour);
    EXPECT_EQ(image.pixel(label.left + shadow, label.bottom), Exhibition::kShadowColour);
    EXPECT_EQ(image.pixel(label.right, label.top + shadow + 4), Exhibition::kShadowColour);
    EXPECT_EQ(image.pixel(label.left, outer.bottom - 1), SyntheticPictures::pieceColour(1, FrameStyle::BottomLeft));
}

TEST_F(ShowDrawing, ThePlaceholdersAndTheFullScreenPresentation) {
    // No painting: "No picture" and the sign in the middle of the black canvas.
    SettingsStore::writeInt("TemplateId", 4242);
    {
        Exhibition show(host);
        show.onPaint(PaintTarget{});
        const Rect c = show.canvasRect();
        EXPECT_EQ(image.pixel(c.left + 2, c.top + 2), 0u);
        int32_t cx = c.left + (c.width() - 77) / 2, cy = c.top + (c.height() - 76) / 2;
        EXPECT_EQ(image.pixel(cx, cy), 0xFF0000u);
        EXPECT_EQ(image.pixel(cx + 76, cy + 75), 0xFF0000u);
        EXPECT_EQ(image.pixel(cx - 1, cy), 0u);
        EXPECT_EQ(text.written.front(), "No picture");
    }
    // Full screen: the canvas is the window, the ornament in its middle, no caption.
    text.written.clear();
    add(new FakeTemplate(50, "Fifty"));
    SettingsStore::writeInt("TemplateId", 50);
    SettingsStore::writeInt("FullScreen", 1);
    Exhibition show(host);
    image.fill(image.bounds(), 0xABABAB);
    show.onPaint(PaintTarget{});
    EXPECT_EQ(show.canvasRect(), image.bounds());
    EXPECT_EQ(image.pixel(0, 0), 0u);
    EXPECT_EQ(image.pixel(1023, 767), 0u);
    EXPECT_EQ(image.pixel((1024 - 154) / 2, (768 - 91) / 2), 0xFFFFFFu);
    EXPECT_TRUE(text.written.empty());
}

TEST_F(ShowDrawing, TheDefaultLookTilesTheBackgroundAndKeysTheLogo) {
    ScreenSaver look(host);
    look.onPaint(PaintTarget{});
    const int32_t lx = (1024 - 213) / 2, ly = (768 - 50) / 2;
    EXPECT_EQ(image.pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(image.pixel(lx + 10, ly + 10), 0x00FF00u);   // the key colour shows the background
    EXPECT_EQ(image.pixel(lx + 150, ly + 10), 0x0000FFu);  // the logo itself
}

TEST(PictureShelf, EveryPictureTheShowDrawsIsBuiltIn) {
    PictureShelf shelf;
    for (int s = 0; s < FrameStyle::kStyles; ++s)
        for (const FrameStyle::Picture& piece : FrameStyle::style(s).pieces) {
            const PictureShelf::Picture& p = shelf.find(piece.bitmapId);
            EXPECT_EQ(p.width, piece.width) << piece.bitmapId;
            EXPECT_EQ(p.height, piece.height) << piece.bitmapId;
            EXPECT_FALSE(p.keyed);
        }
    const struct {
        uint32_t id;
        int32_t w, h;
    } others[] = {{kBackgroundBitmap, 150, 150}, {kLogoBitmap, 213, 50}, {kLoadingBitmap, 154, 91}, {kNoPictureBitmap, 77, 76}};
    for (const auto& o : others) {
        EXPECT_EQ(shelf.find(o.id).width, o.w) << o.id;
        EXPECT_EQ(shelf.find(o.id).height, o.h) << o.id;
    }
    EXPECT_TRUE(shelf.find(kLogoBitmap).keyed);
    // One that is not there has size 0.
    EXPECT_EQ(shelf.find(12345).width, 0);
    EXPECT_TRUE(shelf.find(12345).pixels.empty());
}

TEST(PictureShelf, ABrokenBitmapIsAPictureOfSizeZero) {
    std::vector<unsigned char> good = bitmap(3, 2, [](int32_t, int32_t) { return 0x123456u; });
    std::vector<unsigned char> cut(good.begin(), good.begin() + 60);
    const unsigned char junk[] = "not a bitmap at all";
    PictureShelf shelf({{1, good.data(), uint32_t(good.size())}, {2, cut.data(), uint32_t(cut.size())},
                        {3, junk, sizeof junk}});
    EXPECT_EQ(shelf.find(1).width, 3);
    EXPECT_EQ(shelf.find(1).pixels[5], 0x123456u);
    EXPECT_EQ(shelf.find(2).width, 0);
    EXPECT_EQ(shelf.find(3).width, 0);
}

TEST(Utf8FromWindows1252, KeepsAsciiAndMapsTheWesternLetters) {
    EXPECT_EQ(utf8FromWindows1252("Lanterns 3"), "Lanterns 3");
    EXPECT_EQ(utf8FromWindows1252("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(utf8FromWindows1252("\x93quoted\x94 \x80"), "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac");
    EXPECT_EQ(utf8FromWindows1252("\x81"), "\xef\xbf\xbd");
    EXPECT_EQ(utf8FromWindows1252(nullptr), "");
}

}  // namespace

// The canvas painted where the window's picture is (in memory lent to the
// image, rows wider than the window) shows the same pictures, frame for
// frame, as a canvas copied there; a repaint of the window in between keeps
// the painting's canvas, which its painters go on from.
TEST(CanvasInImage, ShowsTheSamePicturesAsACopiedCanvas) {
    TestMuseum museum;
    museum.setText(ScriptResource::kCollection,
                   "catalog# 103\ntitle Gradient\nproportion 1.333\n"
                   "paint 1\n  attractor 40\n    energy 0.9 0.6 0.3\n    frequency 0.05 0.07 0.09\n"
                   "    phase 0.5 1 2\n    quality 1 1 1\n    divergence harmonic\n      angle 30`\n"
                   "      focus 0 0\n      offset 0 0\n      period 200 150\n      sub-period 50 40\n      distortion 0.5 0.5\n      saturation 1\nend\n"
                   "scene 1\n  show 10\n  flash 10\n    initial-luminosity 1 1 1\n    finish-luminosity 0.3 0.5 0\n"
                   "    median 5 5 5\n    swing 1 1 1\n    front-quality 0.1 0.1 0.1\n    tail-quality 0.1 0.1 0.1\nend\n");
    SyntheticPictures pictures;
    PictureShelf shelf = pictures.shelf();
    DotText text;
    std::vector<uint32_t> frames[2];
    for (int inImage = 0; inImage < 2; ++inImage) {
        for (int fullScreen = 0; fullScreen < 2; ++fullScreen) {
            SettingsStore::writeInt("TemplateId", 103);
            SettingsStore::writeInt("FullScreen", fullScreen);
            WindowImage image;
            std::vector<uint32_t> lent(size_t(700) * 400, 0xDEADBEEF);
            if (inImage) image.lend(lent.data(), 640, 400, 700);
            else image.resize(640, 400);
            ViewerHost host(image, shelf, &text);
            host.setSeed(7);
            host.setCanvasInImage(inImage != 0);
            Exhibition show(host);
            ASSERT_EQ(show.onTimer(PaintTarget{}), ScreenSaver::kRepaint);
            ASSERT_TRUE(show.pattern());
            for (int tick = 0; tick < 30; ++tick) {
                ASSERT_EQ(show.onTimer(PaintTarget{}), ScreenSaver::kPainted);
                if (tick == 12) {
                    // The window repaints: all but the canvas is drawn anew.
                    const Rect c = show.canvasRect(), all = image.bounds();
                    image.fill(Rect{all.left, all.top, all.right, c.top}, 0);
                    image.fill(Rect{all.left, c.bottom, all.right, all.bottom}, 0);
                    image.fill(Rect{all.left, c.top, c.left, c.bottom}, 0);
                    image.fill(Rect{c.right, c.top, all.right, c.bottom}, 0);
                    show.onPaint(PaintTarget{});
                }
                for (int32_t y = 0; y < 400; y += 3)
                    for (int32_t x = 0; x < 640; x += 3) frames[inImage].push_back(image.pixel(x, y));
            }
            if (inImage) {
                // The words beyond the window's width are not the show's.
                for (int32_t y = 0; y < 400; ++y) ASSERT_EQ(lent[size_t(y) * 700 + 650], 0xDEADBEEFu);
            }
        }
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    EXPECT_TRUE(frames[0] == frames[1]);
}
