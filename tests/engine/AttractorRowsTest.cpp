// The attractor's frame loop, as fast as the processor allows, against the
// same loop one pixel at a time: every width (the runs of the fast form and
// what is left over), bands of rows, rows with bytes beyond the pixels, the
// whole range of divergence values and channel values.
#include <gtest/gtest.h>

#include <vector>

#include "engine/AttractorRows.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::scramble;

TEST(AttractorRows, SameAsOnePixelAtATime) {
    std::vector<uint8_t> tables(256 * 768);
    for (size_t i = 0; i < tables.size(); ++i) tables[i] = uint8_t(scramble(uint32_t(i)));
    for (int32_t width : {1, 7, 8, 9, 10, 11, 19, 20, 21, 64, 100, 257}) {
        const int32_t height = 6, pitch = width * 4 + (width % 3) * 4;
        std::vector<uint8_t> map(size_t(width) * height);
        for (size_t i = 0; i < map.size(); ++i) map[i] = uint8_t(i % 7 == 0 ? 255 - i % 2 : scramble(uint32_t(i) + 99));
        std::vector<uint8_t> canvas(size_t(pitch) * height, 0xAB);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width * 4; ++x) canvas[size_t(y) * pitch + x] = uint8_t(scramble(uint32_t(y * 4096 + x)));
        std::vector<uint8_t> fast = canvas, plain = canvas;
        // In two bands, as a frame split over threads is painted.
        attractorRows(tables.data(), map.data(), fast.data(), width, pitch, 0, 2);
        attractorRows(tables.data(), map.data(), fast.data(), width, pitch, 2, height);
        attractorRowsPlain(tables.data(), map.data(), plain.data(), width, pitch, 0, height);
        ASSERT_EQ(fast, plain) << "width " << width;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t k = 0; k < width; ++k) {
                const uint8_t* before = canvas.data() + size_t(y) * pitch + size_t(width - 1 - k) * 4;
                const uint8_t* after = plain.data() + size_t(y) * pitch + size_t(width - 1 - k) * 4;
                const uint8_t* row = tables.data() + size_t(map[size_t(y) * width + k]) * 768;
                ASSERT_EQ(after[0], row[before[0]]);
                ASSERT_EQ(after[1], row[256 + before[1]]);
                ASSERT_EQ(after[2], row[512 + before[2]]);
                ASSERT_EQ(after[3], 0);
            }
        for (int32_t y = 0; y < height; ++y)
            for (int32_t g = width * 4; g < pitch; ++g) ASSERT_EQ(plain[size_t(y) * pitch + g], 0xAB);
    }
}

}  // namespace
