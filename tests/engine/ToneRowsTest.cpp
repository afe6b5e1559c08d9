// The tone effects' frame, as fast as the processor allows, against the same
// frame one pixel at a time: every width (runs of 32 pixels and what is left
// over), rows with bytes beyond the pixels, any table contents.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/ToneRows.h"
#include "tests/engine/EngineTestSupport.h"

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

}  // namespace
