// The pictures of the module as they are committed: every bitmap that the
// dialog, the show and the frames load by number is there, at the size their
// layouts expect, as a plain 24-bit bitmap; the key colour appears only where
// a picture is meant to be transparent; the icon and the cursor are sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "exhibition/BmpImage.h"

namespace {

constexpr uint32_t kGreenKey = 0x2E8200;  // RGB(46, 130, 0)
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDialogYellow = 0xFFFA00;  // the dialog's text colour, RGB(255, 250, 0)

enum Key { Opaque, Green, White };

struct Box {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

struct Picture {
    uint32_t id;
    int width, height;
    Key key;
    std::vector<Box> solid;   // the key colour may not appear inside these
    std::vector<Box> clear;   // every pixel inside these is the key colour
};

std::vector<Box> corners(int w, int h) { return {{0, 0, 1, 1}, {w - 1, 0, w, 1}, {0, h - 1, 1, h}, {w - 1, h - 1, w, h}}; }

// A plaque button with rounded corners of radius r: opaque but for the corners.
Picture button(uint32_t id, int w, int h) {
    const int r = h > 20 ? 5 : 4;
    return {id, w, h, Green, {{r, 0, w - r, h}, {0, r, w, h - r}}, corners(w, h)};
}

// A switch label: the dialog's text on a clear ground, clear along the top and bottom.
Picture label(uint32_t id) { return {id, 74, 16, Green, {}, {{0, 0, 74, 1}, {0, 15, 74, 16}}}; }

Picture lamp(uint32_t id) { return {id, 12, 14, Green, {{3, 3, 9, 11}}, corners(12, 14)}; }

Picture opaque(uint32_t id, int w, int h) { return {id, w, h, Opaque, {}, {}}; }

std::vector<Picture> pictures() {
    std::vector<Picture> p = {
        opaque(4097, 150, 150),
        opaque(4098, 235, 102),
        opaque(4099, 130, 102),
        {4100, 213, 50, Green, {{12, 13, 37, 38}}, corners(213, 50)},
        {4101, 12, 12, White, {{3, 3, 9, 9}}, corners(12, 12)},
        button(4128, 72, 27), button(4129, 72, 27), button(4130, 72, 27),
        button(4131, 67, 27), button(4132, 67, 27),
        opaque(8203, 154, 91),
        opaque(8204, 77, 76),
        lamp(8205), lamp(8206),
        label(8207), label(8208),
        button(8209, 72, 27), button(8210, 72, 27), button(8211, 72, 27),
        {8216, 74, 78, Green, {{16, 36, 34, 58}, {47, 11, 63, 27}}, corners(74, 78)},
        {8217, 63, 78, Green, {{11, 36, 29, 58}, {42, 14, 51, 24}}, corners(63, 78)},
        opaque(8219, 170, 50),
    };
    for (uint32_t id = 8224; id <= 8228; ++id) p.push_back(button(id, 28, 16));
    for (uint32_t id = 8229; id <= 8231; ++id) p.push_back(button(id, 69, 16));
    p.push_back(button(8232, 28, 16));
    p.push_back(opaque(8233, 60, 28));
    // The frames: per style the wall, the left, right, top and bottom edges,
    // then the corners top-left, bottom-left, top-right, bottom-right.
    struct Style {
        uint32_t first;
        int wallW, wallH, leftW, rightW, edgeH, topW, topH, bottomH;
    } styles[] = {
        {8464, 150, 230, 73, 71, 200, 142, 72, 70},
        {8480, 200, 135, 65, 73, 59, 128, 67, 72},
        {8496, 85, 85, 69, 72, 184, 230, 70, 73},
    };
    for (const Style& s : styles) {
        p.push_back(opaque(s.first, s.wallW, s.wallH));
        p.push_back(opaque(s.first + 1, s.leftW, s.edgeH));
        p.push_back(opaque(s.first + 2, s.rightW, s.edgeH));
        p.push_back(opaque(s.first + 3, s.topW, s.topH));
        p.push_back(opaque(s.first + 4, s.topW, s.bottomH));
        p.push_back(opaque(s.first + 5, s.leftW, s.topH));
        p.push_back(opaque(s.first + 6, s.leftW, s.bottomH));
        p.push_back(opaque(s.first + 7, s.rightW, s.topH));
        p.push_back(opaque(s.first + 8, s.rightW, s.bottomH));
    }
    return p;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

std::string resources() { return std::string(TILBEX_SOURCE_DIR) + "/resources/"; }

TEST(Artwork, EveryBitmapIsAPlain24BitFileOfItsSize) {
    for (const Picture& p : pictures()) {
        const std::string path = resources() + "bitmaps/" + std::to_string(p.id) + ".bmp";
        const std::vector<uint8_t> b = readFile(path);
        ASSERT_GE(b.size(), 54u) << path;
        EXPECT_EQ(b[0], 'B') << p.id;
        EXPECT_EQ(b[1], 'M') << p.id;
        EXPECT_EQ(u32(b, 2), b.size()) << p.id;
        EXPECT_EQ(u32(b, 10), 54u) << p.id;      // pixels right after the headers
        EXPECT_EQ(u32(b, 14), 40u) << p.id;      // BITMAPINFOHEADER
        EXPECT_EQ(int32_t(u32(b, 18)), p.width) << p.id;
        EXPECT_EQ(int32_t(u32(b, 22)), p.height) << p.id;  // positive: bottom-up
        EXPECT_EQ(u16(b, 26), 1u) << p.id;
        EXPECT_EQ(u16(b, 28), 24u) << p.id;
        EXPECT_EQ(u32(b, 30), 0u) << p.id;       // uncompressed
        const size_t stride = (size_t(p.width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(b.size(), 54 + stride * size_t(p.height)) << p.id;
        const BmpImage image = BmpImage::fromBytes(b.data(), b.size());
        EXPECT_EQ(image.width(), p.width) << p.id;
        EXPECT_EQ(image.height(), p.height) << p.id;
    }
}

TEST(Artwork, TheKeyColourMarksOnlyWhatIsMeantToBeTransparent) {
    for (const Picture& p : pictures()) {
        const BmpImage image = BmpImage::fromFile(resources() + "bitmaps/" + std::to_string(p.id) + ".bmp");
        ASSERT_EQ(image.width(), p.width) << p.id;
        const uint32_t key = p.key == White ? kWhite : kGreenKey;
        size_t keyed = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint32_t c = image.pixel(x, y);
                // No picture has the green key by accident, not even those
                // keyed white or not keyed at all.
                if (p.key != Green) {
                    ASSERT_NE(c, kGreenKey) << p.id << " at " << x << "," << y;
                }
                if (p.key == Opaque || c != key) continue;
                ++keyed;
                for (const Box& s : p.solid)
                    ASSERT_FALSE(x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1)
                        << "key colour inside the picture " << p.id << " at " << x << "," << y;
            }
        for (const Box& c : p.clear)
            for (int y = c.y0; y < c.y1; ++y)
                for (int x = c.x0; x < c.x1; ++x)
                    ASSERT_EQ(image.pixel(x, y), key) << "not transparent: " << p.id << " at " << x << "," << y;
        if (p.key != Opaque) {
            // Something is drawn: the picture is not all key.
            EXPECT_LT(keyed, size_t(p.width) * size_t(p.height)) << p.id;
        }
    }
}

TEST(Artwork, SwitchLabelsAreWrittenInTheDialogsTextColour) {
    for (uint32_t id : {8207u, 8208u}) {
        const BmpImage image = BmpImage::fromFile(resources() + "bitmaps/" + std::to_string(id) + ".bmp");
        size_t yellow = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) yellow += image.pixel(x, y) == kDialogYellow;
        EXPECT_GT(yellow, 40u) << id;
    }
}

TEST(Artwork, NoBitmapOutsideTheTable) {
    // Every picture in the folder is one the module loads by its number; a
    // stray or misnamed file would be built into the module under a wrong one.
    std::set<std::string> expected;
    for (const Picture& p : pictures()) expected.insert(std::to_string(p.id) + ".bmp");
    EXPECT_EQ(expected.size(), 59u);
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(resources() + "bitmaps")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".bmp") found.insert(name);
    }
    EXPECT_EQ(found, expected);
}

TEST(Artwork, IconHoldsA16And32PixelImage) {
    const std::vector<uint8_t> b = readFile(resources() + "icon100.ico");
    ASSERT_GE(b.size(), 6u + 2 * 16);
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 1u);  // an icon
    ASSERT_EQ(u16(b, 4), 2u);
    for (int i = 0; i < 2; ++i) {
        const size_t e = 6 + 16 * size_t(i);
        const uint32_t size = i == 0 ? 16 : 32;
        EXPECT_EQ(b[e], size);
        EXPECT_EQ(b[e + 1], size);
        EXPECT_EQ(u16(b, e + 4), 1u);   // planes
        EXPECT_EQ(u16(b, e + 6), 32u);  // bits per pixel
        const uint32_t bytes = u32(b, e + 8), offset = u32(b, e + 12);
        ASSERT_LE(uint64_t(offset) + bytes, b.size());
        EXPECT_EQ(u32(b, offset), 40u);
        EXPECT_EQ(u32(b, offset + 4), size);
        EXPECT_EQ(u32(b, offset + 8), 2 * size);  // colour and mask
        EXPECT_EQ(u16(b, offset + 14), 32u);
        const uint32_t maskStride = (size + 31) / 32 * 4;
        EXPECT_EQ(bytes, 40 + size * size * 4 + maskStride * size);
    }
}

TEST(Artwork, CursorIsA32PixelHandWithItsHotSpotOnTheFingerTip) {
    const std::vector<uint8_t> b = readFile(resources() + "cursor7936.cur");
    ASSERT_GE(b.size(), 6u + 16);
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 2u);  // a cursor
    ASSERT_EQ(u16(b, 4), 1u);
    EXPECT_EQ(b[6], 32u);
    EXPECT_EQ(b[7], 32u);
    const uint32_t hx = u16(b, 10), hy = u16(b, 12);
    const uint32_t bytes = u32(b, 14), offset = u32(b, 18);
    ASSERT_LE(uint64_t(offset) + bytes, b.size());
    ASSERT_LT(hx, 32u);
    ASSERT_LT(hy, 32u);
    EXPECT_EQ(u32(b, offset + 4), 32u);
    EXPECT_EQ(u32(b, offset + 8), 64u);
    ASSERT_EQ(u16(b, offset + 14), 1u);  // monochrome: two palette entries follow
    const size_t stride = 4;             // 32 pixels of 1 bit
    const size_t mask = offset + 40 + 8 + stride * 32;
    ASSERT_LE(mask + stride * 32, b.size());
    auto opaqueAt = [&](uint32_t x, uint32_t y) {  // rows are stored bottom-up
        const uint8_t byte = b[mask + (31 - y) * stride + x / 8];
        return (byte & (0x80 >> (x % 8))) == 0;
    };
    EXPECT_TRUE(opaqueAt(hx, hy)) << "the hot spot is on the hand";
    for (uint32_t y = 0; y < hy; ++y)
        for (uint32_t x = 0; x < 32; ++x) EXPECT_FALSE(opaqueAt(x, y)) << "the finger tip is the top of the hand";
}

}  // namespace
