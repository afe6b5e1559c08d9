/*
 * Builds bitmap files in memory, has BmpImage read them and compares the result with the colours
 * they were made from. A Shape describes the file, makeBmp turns it into bytes, and the tests pass
 * those on whole, with fields overwritten or cut short. A reading ends in one of two ways: a
 * picture with the right size and pixels, or an image of size 0 without a pixel array. The
 * expected colour is computed from the position alone, so a flipped, shifted or skewed picture
 * shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exhibition/BmpImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first, whatever the byte order of the machine. The bytes must already exist,
// as the index is not checked.
void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The colour of pixel (x, y) of the test pictures: every pixel different.
uint32_t colourAt(int x, int y) { return uint32_t(0x102030 + x * 0x010305 + y * 0x070101) & 0xFFFFFF; }

// The tests fill this by position, so the order of the fields matters: {3, 2, 32, 40, 3, true} is
// 3 x 2 pixels of 32 bits, a 40-byte header, compression 3 and the masks after the header.
struct Shape {
    int32_t width = 3;
    int32_t height = 2;      // negative: top-down
    unsigned bits = 24;
    uint32_t headerBytes = 40;
    uint32_t compression = 0;
    bool masksAfterHeader = false;
    bool dropLastPadding = false;
};

// A bitmap file written the way Windows lays it out.
Bytes makeBmp(const Shape& s) {
    const int32_t w = s.width, h = s.height < 0 ? -s.height : s.height;
    // Rows are padded to a multiple of 4 bytes. Three 24-bit pixels are 72 bits: (72 + 31) / 32 =
    // 3 words, so 12 bytes, of which 9 are pixels and 3 padding.
    const size_t stride = (size_t(w) * s.bits + 31) / 32 * 4;
    const size_t masks = s.masksAfterHeader ? 12 : 0;
    const size_t offset = 14 + s.headerBytes + masks;
    size_t size = offset + stride * size_t(h);
    // Only the last stored row loses its padding: a 3 x 2 picture of 24 bits shrinks from 78 to 75
    // bytes.
    if (s.dropLastPadding) size -= stride - size_t(w) * (s.bits / 8);
    Bytes b(size, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(size));
    put32(b, 10, uint32_t(offset));
    put32(b, 14, s.headerBytes);
    // The 12-byte header has 16-bit sizes and no compression field. It is given the height without
    // its sign, so a top-down Shape cannot be expressed with it.
    if (s.headerBytes == 12) {
        put16(b, 18, uint32_t(w));
        put16(b, 20, uint32_t(h));
        put16(b, 22, 1);
        put16(b, 24, s.bits);
    } else {
        put32(b, 18, uint32_t(w));
        put32(b, 22, uint32_t(s.height));
        put16(b, 26, 1);
        put16(b, 28, s.bits);
        put32(b, 30, s.compression);
        put32(b, 34, uint32_t(stride * size_t(h)));
        if (s.compression == 3) {
            const size_t at = 14 + 40;  // inside a later header, or just after a version-1 one
            put32(b, at, 0x00FF0000);
            put32(b, at + 4, 0x0000FF00);
            put32(b, at + 8, 0x000000FF);
        }
    }
    for (int32_t row = 0; row < h; ++row) {
        // With a positive height the first stored row is the bottom one: for h = 2, row 0 holds y
        // = 1 and row 1 holds y = 0.
        const int32_t y = s.height < 0 ? row : h - 1 - row;
        for (int32_t x = 0; x < w; ++x) {
            const size_t at = offset + size_t(row) * stride + size_t(x) * (s.bits / 8);
            if (at + s.bits / 8 > b.size()) continue;
            const uint32_t c = colourAt(x, y);
            // Blue comes first in the file, then green and red, so the low byte of the colour goes
            // first.
            b[at] = uint8_t(c);
            b[at + 1] = uint8_t(c >> 8);
            b[at + 2] = uint8_t(c >> 16);
            if (s.bits == 32) b[at + 3] = 0xA5;  // alpha or nothing: never part of the colour
        }
    }
    return b;
}

// A failed ASSERT leaves only this helper, so the calling test goes on with its next picture. The
// sizes and the pointer are checked before the loop because it reads through them.
void expectPicture(const BmpImage& image, int32_t w, int32_t h, const char* what) {
    ASSERT_EQ(image.width(), w) << what;
    ASSERT_EQ(image.height(), h) << what;
    ASSERT_NE(image.pixels(), nullptr) << what;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The pixel array has no padding between rows and starts with the top one, whichever
            // way the file stored them.
            ASSERT_EQ(image.pixels()[y * w + x], colourAt(x, y)) << what << " at " << x << "," << y;
            ASSERT_EQ(image.pixel(x, y), colourAt(x, y)) << what;
        }
}

void expectEmpty(const BmpImage& image, const std::string& what) {
    EXPECT_EQ(image.width(), 0) << what;
    EXPECT_EQ(image.height(), 0) << what;
    EXPECT_TRUE(image.isEmpty()) << what;
    EXPECT_EQ(image.pixels(), nullptr) << what;
    EXPECT_EQ(image.pixel(0, 0), 0u) << what;
}

TEST(BmpImage, ReadsTheUncompressedLayoutsRowsTopToBottom) {
    struct Case {
        const char* what;
        Shape shape;
    } cases[] = {
        {"24-bit bottom-up, rows padded", {3, 2, 24}},
        {"24-bit top-down", {5, -3, 24}},
        {"24-bit, width a multiple of 4", {4, 2, 24}},
        {"32-bit bottom-up", {3, 2, 32}},
        {"32-bit top-down", {2, -4, 32}},
        {"32-bit with the plain masks after the header", {3, 2, 32, 40, 3, true}},
        {"32-bit with the masks in a V5 header", {3, 2, 32, 124, 3}},
        {"24-bit with a V4 header", {3, 3, 24, 108}},
        {"24-bit with the old core header", {3, 2, 24, 12}},
        {"last row without its padding", {3, 2, 24, 40, 0, false, true}},
        {"one pixel", {1, 1, 24}},
    };
    for (const Case& c : cases) {
        const Bytes b = makeBmp(c.shape);
        // The sign of the height only gives the row order; the image reports 3 for a stored -3.
        const int32_t h = c.shape.height < 0 ? -c.shape.height : c.shape.height;
        expectPicture(BmpImage::fromBytes(b.data(), b.size()), c.shape.width, h, c.what);
    }
}

TEST(BmpImage, PixelOutsideTheImageIsZero) {
    const Bytes b = makeBmp({3, 2, 24});
    const BmpImage image = BmpImage::fromBytes(b.data(), b.size());
    EXPECT_EQ(image.pixel(-1, 0), 0u);
    EXPECT_EQ(image.pixel(0, -1), 0u);
    // Column 3 and row 2 are the first ones beyond a 3 x 2 picture.
    EXPECT_EQ(image.pixel(3, 0), 0u);
    EXPECT_EQ(image.pixel(0, 2), 0u);
}

// Headers that lie or describe what this reader does not take: each gives an
// image of size 0 (and, under the sanitizers, reads nothing past the data and
// allocates nothing that the header alone asks for).
TEST(BmpImage, HostileOrForeignHeadersGiveAnImageOfSizeZero) {
    struct Case {
        const char* what;
        size_t at;       // where to write; SIZE_MAX: nothing
        int width;       // 2 or 4 bytes
        uint32_t value;
    } cases[] = {
        {"not a bitmap signature", 0, 2, 'B' | ('A' << 8)},
        {"header size 0", 14, 4, 0},
        {"header size between the known ones", 14, 4, 44},
        {"header size past the end of the file", 14, 4, 0x7FFFFFFF},
        {"width 0", 18, 4, 0},
        {"negative width", 18, 4, uint32_t(-3)},
        {"height 0", 22, 4, 0},
        {"height of the most negative number", 22, 4, 0x80000000u},
        {"huge width", 18, 4, 0x40000000},
        {"huge height", 22, 4, 0x40000000},
        {"huge top-down height", 22, 4, uint32_t(-0x40000000)},
        {"wider than the largest side", 18, 4, BmpImage::kMaxSide + 1},
        {"width that overflows a row", 18, 4, 0xFFFFFFFFu},
        {"0 planes", 26, 2, 0},
        {"8 bits with a palette", 28, 2, 8},
        {"16 bits", 28, 2, 16},
        {"1 bit", 28, 2, 1},
        {"0 bits", 28, 2, 0},
        {"run-length compression", 30, 4, 1},
        {"JPEG inside", 30, 4, 4},
        {"PNG inside", 30, 4, 5},
        {"masks on 24-bit pixels", 30, 4, 3},
        {"unknown compression", 30, 4, 0xFFFFFFFFu},
        {"pixel offset past the end", 10, 4, 100000},
        {"pixel offset at the very end", 10, 4, 54 + 24 - 1},
        {"pixel offset inside the header", 10, 4, 20},
        {"pixel offset of the largest number", 10, 4, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid file of 54 + 4 * 12 = 102 bytes and spoils one
        // field, so nothing else can explain the refusal. A pixel offset of 77, for example,
        // leaves 25 bytes where 45 are needed.
        Bytes b = makeBmp({3, 4, 24});
        if (c.width == 2)
            put16(b, c.at, c.value);
        else
            put32(b, c.at, c.value);
        expectEmpty(BmpImage::fromBytes(b.data(), b.size()), c.what);
    }
}

TEST(BmpImage, MasksOtherThanThePlainOnesAreNotTaken) {
    Bytes b = makeBmp({3, 2, 32, 40, 3, true});
    put32(b, 54, 0x000000FF);  // red in the low byte
    put32(b, 62, 0x00FF0000);
    expectEmpty(BmpImage::fromBytes(b.data(), b.size()), "swapped masks");
    Bytes c = makeBmp({3, 2, 32, 40, 3, true});
    // The file now ends after two of the three masks. The pixel offset is moved back to that end,
    // 62, so that it does not point beyond the data.
    c.resize(14 + 40 + 8);  // the masks cut short
    put32(c, 10, 14 + 40 + 8);
    expectEmpty(BmpImage::fromBytes(c.data(), c.size()), "masks cut short");
}

TEST(BmpImage, AFileCutShortAnywhereGivesAnImageOfSizeZero) {
    for (const Shape& s : {Shape{3, 2, 24}, Shape{3, -5, 32}, Shape{2, 2, 24, 12}, Shape{3, 2, 32, 40, 3, true}}) {
        const Bytes full = makeBmp(s);
        const size_t stride = (size_t(s.width) * s.bits + 31) / 32 * 4;
        // Everything up to the last pixel byte is needed; only the padding of
        // the last stored row may be missing.
        const size_t needed = full.size() - (stride - size_t(s.width) * (s.bits / 8));
        // Tries each length from nothing to one byte short of the last pixel. For the 3 x 2
        // picture of 24 bits that is 0 to 74, since 75 bytes are enough.
        for (size_t n = 0; n < needed; ++n) {
            const Bytes cut(full.begin(), full.begin() + long(n));
            expectEmpty(BmpImage::fromBytes(cut.data(), cut.size()), "cut at " + std::to_string(n));
        }
    }
    expectEmpty(BmpImage::fromBytes(nullptr, 100), "no data");
}

TEST(BmpImage, ScrambledHeadersNeverCrash) {
    // Every header byte set to each of a few telling values; the reader must
    // give either a sane picture or nothing.
    const Bytes base = makeBmp({3, 2, 24});
    const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    // 54 is the 14-byte file header plus the 40-byte one after it.
    for (size_t at = 0; at < 54; ++at)
        for (uint8_t v : values) {
            // A new copy for each value keeps the change to a single byte.
            Bytes b = base;
            b[at] = v;
            const BmpImage image = BmpImage::fromBytes(b.data(), b.size());
            // Both outcomes are accepted here, because some changes do no harm, such as writing 0
            // where a 0 already stood.
            if (image.isEmpty()) {
                EXPECT_EQ(image.pixels(), nullptr);
                continue;
            }
            EXPECT_GT(image.height(), 0);
            // A pixel takes at least 3 bytes in the file, so a picture claiming more than the data
            // could hold fails. The product is formed in 64 bits to keep it from overflowing.
            EXPECT_LE(uint64_t(image.width()) * uint64_t(image.height()) * 3, b.size()) << "byte " << at;
        }
}

TEST(BmpImage, ReadsFilesAndGivesNothingForAMissingOne) {
    const Bytes b = makeBmp({4, -3, 32});
    const std::string path = ::testing::TempDir() + "bmp_image_test.bmp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
    // Closing writes out what is still buffered; the reader opens the file by its path and needs
    // all of it there.
    std::fclose(f);
    expectPicture(BmpImage::fromFile(path), 4, 3, "file");
    std::remove(path.c_str());
    // The same path was readable a moment ago, so only the removal makes the difference.
    expectEmpty(BmpImage::fromFile(path), "missing file");
    expectEmpty(BmpImage::fromFile(::testing::TempDir()), "a folder");
}

}  // namespace
