/*
 * Runs the built tool's render command and checks both what it writes and how it refuses. The
 * first test renders a GIF, decodes it with readGif, then renders one of its frames as a PPM and
 * compares the two within a tolerance. The second gives bad options and an unknown catalog number,
 * told apart by exit status. Each test gets a fresh work folder, which holds the tool's home and
 * output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/tilbex/GifReader.h"
#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kPainting = std::string(TILBEX_FIXTURES) + "/tools/attractor.tbs";

// The pixels of a binary PPM as 0x00RRGGBB words.
std::vector<uint32_t> ppmPixels(const std::string& bytes, int32_t& width, int32_t& height) {
    std::vector<uint32_t> out;
    int maxValue = 0, consumed = 0;
    // %n stores the characters read so far and is not counted in the result, hence 3. For "P6 64
    // 48 255" consumed is 12; one whitespace byte follows, so the pixels begin at 13.
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3) return out;
    size_t at = size_t(consumed) + 1;
    // Pixel data cut short gives an empty vector, which fails the caller's size check.
    if (bytes.size() < at + size_t(width) * size_t(height) * 3) return out;
    for (int32_t i = 0; i < width * height; ++i, at += 3)
        out.push_back(uint32_t(uint8_t(bytes[at])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at + 2]));
    return out;
}

class FilmToolTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, work.file("home"), work.path()); }
    TempFolder work;
};

TEST_F(FilmToolTest, AnAnimatedGifShowsThePaintingAtItsOwnSpeed) {
    // Seven painted frames at 25 of the painting's 50 a second: frames 1, 3, 5 and 7, 4 hundredths each.
    ToolRun r = run({"render", kPainting, "--out", "film.gif", "--frame", "7", "--fps", "25", "--size", "64x48",
                     "--seed", "9"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("film.gif: 4 frames at 64x48, 25 fps (7 frames painted)"), std::string::npos) << r.out;
    std::string bytes = readWholeFile(work.file("film.gif"));
    GifFrames gif = readGif(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(gif.delays, (std::vector<uint16_t>{4, 4, 4, 4}));

    // Its last frame is painted frame 7, as the picture of that frame shows it.
    ASSERT_EQ(run({"render", kPainting, "--out", "seven.ppm", "--frame", "7", "--size", "64x48", "--seed", "9"}).status, 0);
    int32_t w = 0, h = 0;
    std::vector<uint32_t> seven = ppmPixels(readWholeFile(work.file("seven.ppm")), w, h);
    ASSERT_EQ(seven.size(), size_t(64 * 48));
    int worst = 0;
    // A GIF colour table holds at most 256 colours, so small differences are expected; worst is
    // the largest gap in one channel of one pixel.
    for (size_t i = 0; i < seven.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int(seven[i] >> shift & 0xFF) - int(gif.frames[3][i] >> shift & 0xFF)));
    EXPECT_LE(worst, 24);
}

TEST_F(FilmToolTest, FilmOptionsAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"render", kPainting, "--out", "a.mp4", "--fps", "60"}, "--fps wants 1 to 50"},
        {{"render", kPainting, "--out", "a.gif", "--fps", "0"}, "--fps wants a whole number of at least 1"},
        {{"render", kPainting, "--out", "a.gif", "--every", "2"}, "--every writes pictures"},
        {{"render", kPainting, "--out", "a.webm", "--frame", "0"}, "--frame wants a whole number of at least 1"},
        {{"render", "--out", "a.gif"}, "exactly one SOURCE"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // runTool deletes its own capture files, so an entry found here would come from the tool.
    EXPECT_EQ(work.entries(), std::vector<std::string>{});
    // These options are well formed, so the run gets past the usage checks and ends with status 1,
    // not 2.
    ToolRun missing = run({"render", "4242", "--out", "a.gif"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no painting of that catalog number"), std::string::npos) << missing.err;
}

}  // namespace
