// The arithmetic of the editor's live preview: the text digest, the canvas
// fit, the frame counter and the typing pause.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ui/FrameCounter.h"
#include "ui/PreviewCanvas.h"
#include "ui/TextDigest.h"
#include "ui/TypingPause.h"

namespace {

// Checks four small calculations of the live preview, each with fixed inputs. The digest and the
// canvas fit are plain functions, tested from tables. The frame counter and the typing pause keep
// state between calls, so the order of the calls in their tests matters.
TEST(LivePreviewDigest, Values) {
    struct Case {
        const char* text;
        // The values fit a sum that is doubled after each character: for "abc", 97 * 2 = 194, (194
        // + 98) * 2 = 584, (584 + 99) * 2 = 1366. The byte E9 counts as -23, which gives -46 in 32
        // bits.
        uint32_t digest;
    } cases[] = {
        {"", 0},
        {"a", 194},              // 97 << 1
        {"abc", 1366},
        {"\xE9", 0xFFFFFFD2u},   // a byte above 127 counts as negative
    };
    for (const Case& c : cases) EXPECT_EQ(textDigest(c.text), c.digest) << c.text;
    EXPECT_EQ(textDigest(nullptr), 0u);
    EXPECT_EQ(textDigest("abc\0def", 7), 1366u) << "the text ends at its NUL";
    EXPECT_EQ(textDigest("abcdef", 3), 1366u);
    EXPECT_NE(textDigest("abd"), textDigest("abc"));
    EXPECT_NE(textDigest("line\r\n"), textDigest("line\n"));
}

TEST(LivePreviewCanvas, LargestRectangleOfTheProportionCentred) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Rect picture;
        double proportion;
        // Edges are left, top, right, bottom. Proportion 2 in 276 x 276 gives a height of 138, and
        // (276 - 138) / 2 = 69 above it. Extreme proportions keep a side of 1 pixel; zero,
        // negative and NaN ones give the whole picture.
        Rect canvas;
    } cases[] = {
        {{0, 0, 276, 276}, 2, {0, 69, 276, 207}},
        {{0, 0, 276, 276}, 0.5, {69, 0, 207, 276}},
        {{0, 0, 400, 280}, 1, {60, 0, 340, 280}},
        {{0, 0, 276, 276}, 4.0 / 3, {0, 34, 276, 241}},
        {{0, 0, 396, 396}, 4.0 / 3, {0, 49, 396, 346}},
        {{0, 0, 276, 276}, 0.001, {137, 0, 138, 276}},
        {{0, 0, 276, 276}, 1000, {0, 137, 276, 138}},
        {{0, 0, 276, 276}, 0, {0, 0, 276, 276}},
        {{0, 0, 276, 276}, -1, {0, 0, 276, 276}},
        {{0, 0, 276, 276}, nan, {0, 0, 276, 276}},
        {{0, 0, 0, 0}, 2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(previewCanvas(c.picture, c.proportion), c.canvas)
            << c.picture.width() << "x" << c.picture.height() << " at " << c.proportion;
    }
}

std::string shown(const FrameCounter& counter) {
    char text[FrameCounter::kTextSize];
    counter.text(text);
    return text;
}

TEST(LivePreviewCounter, CountsRunsAndKeepsTheLastRunThroughRewind) {
    FrameCounter counter;
    EXPECT_EQ(shown(counter), "0");
    for (const char* expected : {"1", "2", "3"}) {
        counter.painted();
        EXPECT_EQ(shown(counter), expected);
    }
    // The end of a run stores its count as the number after the slash and starts again from 0.
    // Only reset drops that number.
    counter.ended();
    EXPECT_EQ(shown(counter), "0/3");
    counter.painted();
    EXPECT_EQ(shown(counter), "1/3");
    counter.rewind();
    EXPECT_EQ(shown(counter), "0/3");
    counter.reset();
    EXPECT_EQ(shown(counter), "0");
}

TEST(LivePreviewTyping, APauseOfTwoSecondsAcrossTheClockWrap) {
    TypingPause pause;
    // A key time of 0 would look 5 ms old here, so "nothing typed" has to be told apart from it.
    EXPECT_FALSE(pause.typedRecently(5)) << "nothing typed yet";
    struct Case {
        // Times are in milliseconds and the age is an unsigned difference: from 0xFFFFFF00 to 100
        // it is 256 + 100 = 356, still under 2000, while 2000 gives 2256.
        uint32_t key, now;
        bool recently;
    } cases[] = {
        {1000, 1000, true},
        {1000, 2999, true},
        {1000, 3000, false},
        {0xFFFFFF00u, 100, true},     // the clock wrapped after the key
        {0xFFFFFF00u, 2000, false},
    };
    for (const Case& c : cases) {
        pause.typed(c.key);
        EXPECT_EQ(pause.typedRecently(c.now), c.recently) << c.key << " " << c.now;
    }
}

}  // namespace
