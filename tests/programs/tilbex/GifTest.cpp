/*
 * Tests the GIF code from the inside out: the LZW encoder, the palette, then the writer that
 * produces whole files. Encoded data and finished files are read back with the decoder in
 * GifReader.h, so the checks compare pixels and indices rather than expected bytes. Pictures are
 * vectors of 0x00RRGGBB words passed as raw bytes with the length of a row in bytes. A writer is
 * used in the order open, add for each frame, finish; one test leaves out finish on purpose.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "programs/tilbex/film/ColourPalette.h"
#include "programs/tilbex/film/GifWriter.h"
#include "programs/tilbex/film/LzwEncoder.h"
#include "tests/programs/tilbex/GifReader.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::string text = readWholeFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(LzwEncoder, DecodesBackToTheSameIndices) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    struct Case {
        const char* name;
        int minCodeSize;
        size_t count;
        int alphabet;  // distinct symbols; 1 makes one long run
    } cases[] = {
        {"nothing", 8, 0, 256},
        {"one index", 8, 1, 256},
        {"noise past many table resets", 8, 200000, 256},
        {"a long run grows the longest strings", 8, 100000, 1},
        {"few colours", 8, 50000, 3},
        {"two-bit codes", 2, 30000, 4},
        {"four-bit codes", 4, 30000, 16},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> in(c.count);
        // Every index stays below 1 << minCodeSize, as 0 to 3 do for two-bit codes; a larger one
        // would collide with the clear and end codes.
        for (uint8_t& v : in) v = uint8_t(random() % uint32_t(c.alphabet));
        std::vector<uint8_t> codes, out;
        // The codes come out without sub-block lengths, ready for decodeLzw. Even the empty case
        // must produce an end code, or the decoder reports an error.
        LzwEncoder::encode(in.data(), in.size(), c.minCodeSize, codes);
        std::string error;
        ASSERT_TRUE(decodeLzw(codes, c.minCodeSize, out, error)) << c.name << ": " << error;
        EXPECT_EQ(out, in) << c.name;
    }
    // Repetitive input compresses; noise does not grow beyond its 12-bit codes.
    std::vector<uint8_t> run(100000, 5), codes;
    LzwEncoder::encode(run.data(), run.size(), 8, codes);
    // In one long run each string is an index longer than the last, so 447 codes cover 447 * 448 /
    // 2 = 100128 indices. Even at 12 bits each that is about 671 bytes.
    EXPECT_LT(codes.size(), 2000u);
}

TEST(ColourPalette, KeepsPicturesOfFewColoursExactly) {
    // 200 colours, each of its own 15-bit key, in a 100 x 100 picture.
    std::vector<uint32_t> pixels(100 * 100);
    // Red repeats every 32 colours, just when green steps up, so no two of the 200 agree in both.
    // For i = 233, c is 33: red 8, green 32, blue 5 * 36 = 180.
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t c = uint32_t(i % 200);
        pixels[i] = (c * 8 % 256) << 16 | ((c / 32) * 32) << 8 | (c % 7) * 36;
    }
    ColourPalette::Histogram histogram;
    histogram.add(reinterpret_cast<const uint8_t*>(pixels.data()), 100, 100, 400);
    ColourPalette palette;
    palette.build(histogram);
    EXPECT_LE(palette.colours().size(), size_t(ColourPalette::kMaxColours));
    EXPECT_EQ(palette.error(histogram), 0u);
    // Zero total error is not enough: the lookup from a pixel's key must also lead to its exact
    // colour.
    for (uint32_t p : pixels) EXPECT_EQ(palette.colours()[palette.indexOf(ColourPalette::keyOf(p), histogram)], p);
}

TEST(ColourPalette, SpreadsManyColoursOverItsEntries) {
    // A smooth gradient of 65536 colours: every entry is used and the error stays small.
    std::vector<uint32_t> pixels(256 * 256);
    // Red is x and green is y, so no colour occurs twice and there are far more of them than
    // palette entries.
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) pixels[y * 256 + x] = x << 16 | y << 8 | ((x + y) / 2);
    ColourPalette::Histogram histogram;
    histogram.add(reinterpret_cast<const uint8_t*>(pixels.data()), 256, 256, 1024);
    ColourPalette palette;
    palette.build(histogram);
    EXPECT_EQ(palette.colours().size(), size_t(ColourPalette::kMaxColours));
    // A weighted squared distance of under 10 levels a channel.
    EXPECT_LT(palette.error(histogram), 9u * 100u * 9u);
}

// Frames of 0x00RRGGBB pixels for the writer.
struct Film {
    int32_t w, h;
    std::vector<std::vector<uint32_t>> frames;
    void add(uint32_t colour) { frames.emplace_back(size_t(w) * size_t(h), colour); }
    // The reference is good only until another frame is added, since the vector may move its
    // elements; callers ask for it afresh each time.
    std::vector<uint32_t>& last() { return frames.back(); }
};

TEST(GifWriter, StoresOnlyWhatChangesAndPlaysBackEveryFrame) {
    TempFolder folder;
    const std::string path = folder.file("film.gif");
    Film film{40, 30, {}};
    film.add(0x102030);
    // The yellow of the later patch is already in the first frame, in a corner away from the
    // patch.
    film.last()[0] = 0xFFFF00;
    film.frames.push_back(film.last());  // no change: a frame of one transparent pixel
    film.frames.push_back(film.last());
    for (int y = 5; y < 9; ++y)
        for (int x = 10; x < 20; ++x) film.last()[size_t(y * 40 + x)] = 0xFFFF00;  // a 10 x 4 patch
    film.add(0x000000);
    // Red is 4 times the column and blue 8 times the row, so all 1200 pixels differ: i = 41 is
    // column 1, row 1, or 0x040008.
    for (size_t i = 0; i < film.last().size(); ++i) film.last()[i] = uint32_t(i % 40) << 18 | uint32_t(i / 40) << 3;

    GifWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, 40, 30, error)) << error;
    const uint16_t delays[] = {4, 4, 2, 6};
    // A row is 40 pixels of 4 bytes, hence 160.
    for (size_t i = 0; i < film.frames.size(); ++i)
        ASSERT_TRUE(writer.add(reinterpret_cast<const uint8_t*>(film.frames[i].data()), 160, delays[i]));
    ASSERT_TRUE(writer.finish(error)) << error;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"film.gif"});  // nothing partial left

    GifFrames gif = readGif(readBytes(path));
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.width, 40);
    EXPECT_EQ(gif.height, 30);
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(gif.delays, std::vector<uint16_t>(delays, delays + 4));
    EXPECT_EQ(gif.boxes[0], 40 * 30);
    // The unchanged picture still takes a frame, because its delay has to be kept; one pixel is
    // the least it can store.
    EXPECT_EQ(gif.boxes[1], 1);
    // Only the rectangle around the patch is stored, not the 1200 pixels of the picture.
    EXPECT_EQ(gif.boxes[2], 10 * 4);
    // Up to 255 colours come back exactly.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(gif.frames[i], film.frames[i]) << "frame " << i;
    // A gradient of 1200 colours comes back close.
    int worst = 0;
    for (size_t i = 0; i < film.frames[3].size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int(film.frames[3][i] >> shift & 0xFF) - int(gif.frames[3][i] >> shift & 0xFF)));
    EXPECT_LE(worst, 24);
}

TEST(GifWriter, AFailedFileLeavesTheOldOneAlone) {
    TempFolder folder;
    const std::string path = folder.file("film.gif");
    writeWholeFile(path, "the old film");
    {
        // Never finished: the partial file goes, the old one stays.
        GifWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open(path, 4, 4, error));
        std::vector<uint32_t> frame(16, 0xABCDEF);
        // The writer goes out of scope here without finish, which is the case under test.
        writer.add(reinterpret_cast<const uint8_t*>(frame.data()), 16, 2);
    }
    EXPECT_EQ(readWholeFile(path), "the old film");
    EXPECT_EQ(folder.entries().size(), 1u);

    GifWriter writer;
    std::string error;
    EXPECT_FALSE(writer.open(folder.file("no/such/folder.gif"), 4, 4, error));
    EXPECT_FALSE(error.empty());
    // A width of 0 is refused, and so is 70000, as GIF sizes are 16-bit and end at 65535.
    EXPECT_FALSE(writer.open(path, 0, 4, error));
    EXPECT_FALSE(writer.open(path, 70000, 4, error));
}

TEST(GifWriter, AStreamGetsTheSameBytesAsAFile) {
    // The gallery's worker writes its preview to memory: the bytes must be
    // the file's, whole, with the stream still open for the caller.
    TempFolder folder;
    const std::string path = folder.file("film.gif");
    std::vector<uint32_t> frames[2] = {std::vector<uint32_t>(12 * 8, 0x336699), std::vector<uint32_t>(12 * 8, 0x336699)};
    // Pixel 17 is column 5 of row 1, the only change, so the comparison also covers a frame that
    // differs in part.
    frames[1][17] = 0xFF0000;
    std::string error;
    GifWriter toFile;
    ASSERT_TRUE(toFile.open(path, 12, 8, error)) << error;
    char* data = nullptr;
    size_t size = 0;
    // The stream sets data and size only when it is flushed or closed, so neither may be read
    // before finish.
    std::FILE* memory = open_memstream(&data, &size);
    ASSERT_NE(memory, nullptr);
    GifWriter toMemory;
    ASSERT_TRUE(toMemory.open(memory, 12, 8, error)) << error;
    for (const auto& frame : frames) {
        ASSERT_TRUE(toFile.add(reinterpret_cast<const uint8_t*>(frame.data()), 48, 5));
        ASSERT_TRUE(toMemory.add(reinterpret_cast<const uint8_t*>(frame.data()), 48, 5));
    }
    ASSERT_TRUE(toFile.finish(error)) << error;
    ASSERT_TRUE(toMemory.finish(error)) << error;
    const std::vector<uint8_t> bytes(data, data + size);  // flushed by finish, before the caller closes it
    // The stream must be closed before its buffer is freed; the buffer belongs to the caller, and
    // bytes holds a copy by now.
    std::fclose(memory);
    std::free(data);
    EXPECT_EQ(bytes, readBytes(path));
    EXPECT_EQ(readGif(bytes).frames.size(), 2u);
    // The cast picks the overload that takes a stream; a null one must be refused.
    EXPECT_FALSE(GifWriter().open(static_cast<std::FILE*>(nullptr), 12, 8, error));
}

}  // namespace
