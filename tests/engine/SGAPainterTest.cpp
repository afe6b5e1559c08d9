/*
 * Checks the painter that colours a pixel with sums of two wave table entries, one looked up by
 * column and one by row, each shifted by a phase of its channel. A paint draws with the phases as
 * they stand and then advances the shared motion: six cursors walk the table, and the entries
 * under them change the six phases. The tests therefore set the motion first, paint, and compare
 * the pixels with the old phases and the motion with the new ones. The table tests pin down the
 * entries themselves, their sharing and their building from several threads.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "buffers/MemoryBuffer.h"
#include "engine/SGAPainter.h"
#include "engine/SgaMotion.h"
#include "engine/SgaWaveTable.h"
#include "tests/engine/EngineTestSupport.h"

using namespace enginetest;

namespace {

// The motion is process-wide; each test starts it where it needs it.
class SGAPainterTest : public testing::Test {
protected:
    // Without this a test would start from the cursors and phases that the test before it left
    // behind.
    void SetUp() override { SgaMotion::instance() = SgaMotion{}; }
    SgaMotion& motion() { return SgaMotion::instance(); }
};

TEST(SgaWaveTable, KnownEntries) {
    const struct {
        int32_t code;
        uint32_t index;
        int value;
    } entries[] = {
        {1, 1000, 60}, {1, 3000, 52}, {2, 100, 5}, {2, 3000, 66}, {3, 1000, 20}, {3, 2047, 59},
        {1, 0, 0},     {1, 4095, 0},  {2, 0, 0},   {2, 4095, 0},  {3, 0, 0},     {3, 4095, 0},
    };
    for (const auto& e : entries) {
        const SgaWaveTable* t = SgaWaveTable::forEffect(e.code);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ((*t)[e.index], e.value) << "effect " << e.code << " entry " << e.index;
    }
    for (int32_t code = 1; code <= 3; ++code) {
        const SgaWaveTable* t = SgaWaveTable::forEffect(code);
        EXPECT_EQ(t, SgaWaveTable::forEffect(code));  // one table per effect, shared
        // Two entries are added for a channel, so the bound of 127 keeps the sum at 254 or less:
        // it fits a byte and can't carry into the next channel.
        for (uint32_t i = 0; i < SgaWaveTable::kSize; ++i) ASSERT_LE(t->entries()[i], 127);
    }
    for (int32_t code : {0, 4, -1, 1000}) EXPECT_EQ(SgaWaveTable::forEffect(code), nullptr);
}

// The tables are what the sine reaches: their bytes must be those the native
// build has always painted with, on every platform.
TEST(SgaWaveTable, SameBytesAsEver) {
    const uint32_t expected[] = {2694917555u, 1422777972u, 998674562u};
    for (int32_t code = 1; code <= 3; ++code) {
        const uint8_t* entries = SgaWaveTable::forEffect(code)->entries();
        // The hash depends on the order of the bytes as well as their values, and its unsigned
        // multiplication wraps at 32 bits by definition.
        uint32_t hash = 2166136261u;  // FNV-1a
        for (uint32_t i = 0; i < SgaWaveTable::kSize; ++i) hash = (hash ^ entries[i]) * 16777619u;
        EXPECT_EQ(hash, expected[code - 1]) << "table " << code;
    }
}

TEST(SgaWaveTable, FirstUseFromSeveralThreadsBuildsOneTable) {
    std::vector<const SgaWaveTable*> seen(8 * 3);
    std::vector<std::thread> threads;
    for (int n = 0; n < 8; ++n)
        threads.emplace_back([n, &seen] {
            // Each thread writes its own three slots, thread 7 the slots 21 to 23, and the vector
            // is never resized, so no lock is needed around it.
            for (int32_t code = 1; code <= 3; ++code) seen[size_t(n * 3 + code - 1)] = SgaWaveTable::forEffect(code);
        });
    for (auto& t : threads) t.join();
    // One known entry for each effect, so that a table published before it was filled would show.
    const uint32_t index[3] = {1000, 100, 1000};
    const int value[3] = {60, 5, 20};
    for (int n = 0; n < 8; ++n)
        for (int32_t code = 1; code <= 3; ++code) {
            const SgaWaveTable* t = seen[size_t(n * 3 + code - 1)];
            ASSERT_EQ(t, SgaWaveTable::forEffect(code));
            EXPECT_EQ((*t)[index[code - 1]], value[code - 1]);
        }
}

TEST_F(SGAPainterTest, FirstFrameIsTheSumOfTheWaves) {
    const SgaWaveTable& t = *SgaWaveTable::forEffect(1);
    DisplayBuffer canvas(Rect{0, 0, 300, 200});
    fillSolid(canvas, 0xAB000000);  // byte 3 is left as it is
    SGAPainter painter(10, 1);
    painter.paint(canvas);
    EXPECT_EQ(canvas.pixel(0, 0), 0xAB000000u);  // T[0] = 0: black
    for (int32_t y : {0, 1, 57, 199})
        for (int32_t x : {0, 3, 150, 299}) {
            // With all phases 0 the three channels read the same entries, which makes the pixel a
            // grey of T[x] + T[y].
            const uint32_t s = uint32_t(t[uint32_t(x)] + t[uint32_t(y)]);
            ASSERT_EQ(canvas.pixel(x, y), 0xAB000000u | s << 16 | s << 8 | s) << x << "," << y;
        }
    // The motion moved once: cursors by their steps, phases by the entries at 0 (all 0).
    const int32_t cursors[6] = {7, 6, 5, 7, 5, 8};
    // A phase moves by 16 less a quarter of the entry under its cursor; phases 1, 4 and 5 move by
    // the negative of that. Entry 0 leaves the full 16.
    const int32_t phases[6] = {16, -16, 16, 16, -16, -16};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(motion().cursor[n], cursors[n]) << n;
        EXPECT_EQ(motion().phase[n], phases[n]) << n;
    }
}

TEST_F(SGAPainterTest, PhasesOffsetEachChannel) {
    const SgaWaveTable& t = *SgaWaveTable::forEffect(3);
    motion().phase[0] = 10;     // blue across
    motion().phase[1] = -5;     // green across, wraps to 4091
    motion().phase[2] = 5000;   // red across, 5000 mod 4096 = 904
    motion().phase[3] = 100;    // blue down
    motion().phase[4] = -4096;  // green down
    motion().phase[5] = 7;      // red down
    DisplayBuffer canvas(Rect{0, 0, 64, 32});
    SGAPainter painter(1, 3);
    painter.paint(canvas);
    for (uint32_t y : {0u, 5u, 31u})
        for (uint32_t x : {0u, 1u, 40u, 63u}) {
            // Blue needs no mask, since x + 10 and y + 100 stay far below 4096. Green at x = 0
            // wraps as unsigned and the mask brings it to 4091; its phase down of -4096 is a whole
            // turn and drops out.
            const uint32_t b = t[x + 10] + t[y + 100];
            const uint32_t g = t[(x - 5) & 4095] + t[y];
            const uint32_t r = t[(x + 5000) & 4095] + t[y + 7];
            ASSERT_EQ(canvas.pixel(int32_t(x), int32_t(y)), r << 16 | g << 8 | b) << x << "," << y;
        }
}

TEST_F(SGAPainterTest, MotionReadsTheEntriesUnderTheCursors) {
    const SgaWaveTable& t = *SgaWaveTable::forEffect(2);
    const int32_t start[6] = {1000, 2000, 3000, 100, 2047, 4093};
    for (int n = 0; n < 6; ++n) motion().cursor[n] = start[n];
    motion().advance(t);
    // The cursors have already moved on, so the entries are read at the saved starts. Cursor 2 at
    // 3000 reads 66, and 66 >> 2 = 16 leaves phase 2 at 0; cursor 3 at 100 reads 5, which gives 16
    // - 1 = 15.
    const auto q = [&](int n) { return int32_t(t[uint32_t(start[n])] >> 2); };
    EXPECT_EQ(motion().phase[0], 16 - q(0));
    EXPECT_EQ(motion().phase[1], q(1) - 16);
    EXPECT_EQ(motion().phase[2], 16 - q(2));
    EXPECT_EQ(motion().phase[3], 16 - q(3));
    EXPECT_EQ(motion().phase[4], q(4) - 16);
    EXPECT_EQ(motion().phase[5], q(5) - 16);
    const int32_t after[6] = {1007, 2006, 3005, 107, 2052, 0};  // 4093 + 8 passes the end: 0
    for (int n = 0; n < 6; ++n) EXPECT_EQ(motion().cursor[n], after[n]) << n;
    // A cursor at 4094 moving by 5 becomes 0, not 3; one at 4090 moving by 5 is 4095.
    motion().cursor[2] = 4094;
    // 4095 is the last entry and still a valid cursor, so the return to 0 must begin at 4096.
    motion().cursor[4] = 4090;
    motion().advance(t);
    EXPECT_EQ(motion().cursor[2], 0);
    EXPECT_EQ(motion().cursor[4], 4095);
}

TEST_F(SGAPainterTest, PhasesWrapInsteadOfOverflowing) {
    motion().phase[0] = INT32_MAX;
    motion().phase[1] = INT32_MIN;
    DisplayBuffer canvas(Rect{0, 0, 8, 8});
    SGAPainter painter(1, 1);
    painter.paint(canvas);
    // The wrap doesn't disturb the wave, because 4096 divides 2^32: INT32_MAX is 4095 modulo 4096,
    // and 16 further is 15, the same as INT32_MIN + 15.
    EXPECT_EQ(motion().phase[0], INT32_MIN + 15);  // + 16
    EXPECT_EQ(motion().phase[1], INT32_MAX - 15);  // - 16
}

TEST_F(SGAPainterTest, SecondPainterContinuesTheMotion) {
    DisplayBuffer a(Rect{0, 0, 16, 16}), b(Rect{0, 0, 16, 16});
    SGAPainter flares(3, 1), cells(3, 3);
    for (int i = 0; i < 3; ++i) flares.paint(a);
    // A copy, not a reference: the next paint moves the shared motion, and this state is put back
    // afterwards.
    const SgaMotion left = motion();
    cells.paint(b);
    // The cells began where the flares stopped: same result as a fresh run from that state.
    SgaMotion::instance() = left;
    DisplayBuffer c(Rect{0, 0, 16, 16});
    SGAPainter again(1, 3);
    again.paint(c);
    EXPECT_EQ(snapshot(b), snapshot(c));
    // Guards against a pass for nothing: had the motion stood still, both cell frames would start
    // from zero and agree anyway.
    EXPECT_NE(left.cursor[0], 0);
}

TEST_F(SGAPainterTest, RepeatsEvery4096Columns) {
    // The canvas is 300 columns wider than the table, so x + 4096 stays inside the row for each x
    // compared.
    DisplayBuffer canvas(Rect{0, 0, 4096 + 300, 3});
    motion().phase[0] = 1234;
    motion().phase[2] = -77;
    SGAPainter painter(1, 2);
    painter.paint(canvas);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 300; ++x) ASSERT_EQ(canvas.pixel(x, y), canvas.pixel(x + 4096, y)) << x;
}

TEST_F(SGAPainterTest, UnknownCodeDrawsNothingAndTakesItsFrames) {
    for (int32_t code : {0, 4, -3}) {
        SGAPainter painter(10, code);
        EXPECT_EQ(painter.table(), nullptr);
        DisplayBuffer canvas(Rect{0, 0, 8, 8});
        fillSolid(canvas, 0x123456);
        int frames = 0;
        // Step comes before paint, as in a running animation. Painting doesn't count frames, so
        // the ten come from step alone.
        while (painter.isRunning()) {
            ASSERT_EQ(painter.step(), &painter);
            painter.paint(canvas);
            ++frames;
        }
        EXPECT_EQ(frames, 10);
        EXPECT_TRUE(allPixels(canvas, 0x123456));
        // With no table there are no entries to move the phases by, so the motion stays where it
        // was for the next painter.
        EXPECT_EQ(motion().cursor[0], 0);
    }
}

TEST_F(SGAPainterTest, NoPixelsKeepsTheMotionButAnEmptyMirrorMovesIt) {
    NoPixels none;
    SGAPainter painter(5, 1);
    painter.paint(none);
    // A canvas without pixels ends the paint before the motion advances.
    EXPECT_EQ(motion().cursor[0], 0);
    MemoryBuffer mirror(none, false);  // gives a pointer, but no rows
    painter.paint(mirror);
    // One advance moves cursor 0 by 7, so a canvas of no rows still counts as a painted frame.
    EXPECT_EQ(motion().cursor[0], 7);
}

}  // namespace
