// The tone effects' frame, as fast as the processor allows, against the same
// frame one pixel at a time: every width (runs of 32 pixels and what is left
// over), rows with bytes beyond the pixels, any table contents. And the gain
// multipliers of the rows, with which the WebAssembly module multiplies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/GainMultiplier.h"
#include "engine/LuminosityTable.h"
#include "engine/ToneRows.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/GainFrames.h"

namespace {

using enginetest::scramble;

TEST(ToneRows, SameAsOnePixelAtATime) {
    uint8_t red[256], green[256], blue[256];
    for (int v = 0; v < 256; ++v) {
        red[v] = uint8_t(scramble(uint32_t(v)));
        green[v] = uint8_t(scramble(uint32_t(v) + 1000));
        blue[v] = uint8_t(255 - v);
    }
    for (int32_t width : {1, 7, 31, 32, 33, 64, 95, 100, 257}) {
        const int32_t height = 5, pitch = width * 4 + (width % 3) * 4;
        std::vector<uint8_t> from(size_t(pitch) * height);
        for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(scramble(uint32_t(i) * 7 + uint32_t(width)));
        std::vector<uint8_t> fast(from.size(), 0xAB), plain(from.size(), 0xAB);
        toneRows(from.data(), fast.data(), width, height, pitch, red, green, blue);
        toneRowsPlain(from.data(), plain.data(), width, height, pitch, red, green, blue);
        ASSERT_EQ(fast, plain) << "width " << width;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = plain.data() + size_t(y) * pitch;
            const uint8_t* source = from.data() + size_t(y) * pitch;
            for (int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(row[4 * x], blue[source[4 * x]]);
                ASSERT_EQ(row[4 * x + 1], green[source[4 * x + 1]]);
                ASSERT_EQ(row[4 * x + 2], red[source[4 * x + 2]]);
                ASSERT_EQ(row[4 * x + 3], 0);  // byte 3 is written 0
            }
            for (int32_t g = width * 4; g < pitch; ++g) ASSERT_EQ(row[g], 0xAB);  // beyond the pixels: untouched
        }
    }
}

TEST(ToneRows, MultipliedAsLookedUp) { EXPECT_EQ(gainframes::differences(), ""); }

// Whether min(255, (v M) >> 16) gives every entry of the row.
::testing::AssertionResult givesEntries(uint32_t m, const uint8_t* row) {
    for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t scaled = (v * m) >> 16;
        if ((scaled < 255 ? scaled : 255) != row[v])
            return ::testing::AssertionFailure() << "entry " << v << " is " << int(row[v]) << ", M gives " << scaled;
    }
    return ::testing::AssertionSuccess();
}

TEST(ToneRows, GainRowsHaveTheirMultipliers) {
    const struct {
        double gain;
        uint32_t multiplier;  // kNoGainMultiplier: any that gives the row
    } cases[] = {
        {0.0, 0},         {1e-9, 0},         {-2.5, 0},           {0.5, 32768},         {1.0, 65536},
        {1.7, kNoGainMultiplier},           {1.0 / 3.0, kNoGainMultiplier},           {0.999, kNoGainMultiplier},
        {6.0, kNoGainMultiplier},           {255.0, 255u << 16}, {300.0, 255u << 16},
    };
    std::unique_ptr<LuminosityTable> table = LuminosityTable::create(1);
    ASSERT_TRUE(table);
    for (const auto& c : cases) {
        table->setRowGain(0, c.gain);
        const uint32_t m = table->multiplier(0);
        ASSERT_NE(m, kNoGainMultiplier) << c.gain;
        if (c.multiplier != kNoGainMultiplier) {
            EXPECT_EQ(m, c.multiplier) << c.gain;
        }
        EXPECT_LT(m, 1u << 24) << c.gain;
        EXPECT_TRUE(givesEntries(m, table->row(0))) << c.gain;
    }
    // Gains all over the range of the effects.
    for (uint32_t i = 0; i < 20000; ++i) {
        const double gain = double(scramble(i)) / 4294967296.0 * 8.0;
        table->setRowGain(0, gain);
        const uint32_t m = table->multiplier(0);
        ASSERT_NE(m, kNoGainMultiplier) << gain;
        ASSERT_TRUE(givesEntries(m, table->row(0))) << gain;
        // The search from the bytes alone finds one too.
        const uint32_t searched = gainMultiplier(table->row(0));
        ASSERT_NE(searched, kNoGainMultiplier) << gain;
        ASSERT_TRUE(givesEntries(searched, table->row(0))) << gain;
    }
}

TEST(ToneRows, RowsNoGainGivesHaveNoMultiplier) {
    uint8_t squares[256], lifted[256], oneOff[256], halves[256];
    for (int v = 0; v < 256; ++v) {
        squares[v] = uint8_t(v * v / 255);
        lifted[v] = uint8_t(v < 128 ? v + 128 : 255);  // entry 0 is not 0
        oneOff[v] = uint8_t(v / 2);
        halves[v] = uint8_t(v / 2);
    }
    oneOff[200] = 99;
    for (const uint8_t* row : {squares, lifted, oneOff}) {
        EXPECT_EQ(gainMultiplier(row), kNoGainMultiplier);
        EXPECT_EQ(gainMultiplier(row, 0.5), kNoGainMultiplier);
    }
    EXPECT_EQ(gainMultiplier(halves), 32768u);
    // A row written by hand forgets the multiplier of its gain.
    std::unique_ptr<LuminosityTable> table = LuminosityTable::create(2);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->multiplier(1), 0u);  // a new row is all 0
    table->setRowGain(1, 0.5);
    EXPECT_EQ(table->multiplier(1), 32768u);
    std::memcpy(table->rowToWrite(1), squares, 256);
    EXPECT_EQ(table->multiplier(1), kNoGainMultiplier);
}

}  // namespace
