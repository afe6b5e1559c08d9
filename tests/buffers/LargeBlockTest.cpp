// Canvas-sized memory, fresh and reused: a reused block must not show the
// pixels of the painting before.
#include <gtest/gtest.h>

#include <cstring>

#include "buffers/DisplayBuffer.h"
#include "buffers/LargeBlock.h"
#include "buffers/MemoryBuffer.h"

namespace {

bool allZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

TEST(LargeBlock, ZeroedFreshAndReused) {
    // Heap sizes, a huge page and a little under and over, a 1920 x 1080 canvas.
    const size_t sizes[] = {1, 4096, (size_t(2) << 20) - 1, size_t(2) << 20, 1920 * 1080 * 4 + 3};
    for (size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        for (int round = 0; round < 2; ++round) {
            LargeBlock block(bytes, LargeBlock::Content::Zero);
            ASSERT_TRUE(block);
            EXPECT_EQ(bytes, block.size());
            EXPECT_TRUE(allZero(block.get(), bytes));
            std::memset(block.get(), 0xA5, bytes);  // the whole block is writable
        }
    }
}

TEST(LargeBlock, AReleasedCanvasServesTheNext) {
    LargeBlock::releaseKept();
    const size_t canvas = 1920 * 1080 * 4;
    uint8_t* first;
    {
        LargeBlock block(canvas, LargeBlock::Content::Any);
        ASSERT_TRUE(block);
        first = block.get();
    }
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    EXPECT_EQ(1u, LargeBlock::keptBlocks());
    LargeBlock again(canvas, LargeBlock::Content::Any);
    EXPECT_EQ(first, again.get());
    EXPECT_EQ(0u, LargeBlock::keptBlocks());
    // Another size does not take it.
    LargeBlock moved = std::move(again);
    moved.reset();
    LargeBlock other(canvas * 2, LargeBlock::Content::Any);
    EXPECT_NE(first, other.get());
    EXPECT_EQ(1u, LargeBlock::keptBlocks());
#else
    (void)first;
#endif
    LargeBlock::releaseKept();
    EXPECT_EQ(0u, LargeBlock::keptBlocks());
}

TEST(LargeBlock, TooLargeIsEmpty) {
    LargeBlock none(0, LargeBlock::Content::Zero);
    EXPECT_FALSE(none);
    LargeBlock huge(~size_t(0) - 10, LargeBlock::Content::Any);
    EXPECT_FALSE(huge);
    EXPECT_EQ(0u, huge.size());
}

// The buffers of the next painting start black, whatever the last one drew.
TEST(LargeBlock, BuffersOfTheNextPaintingStartBlack) {
    const Rect canvas{0, 0, 1920, 1080};
    for (int round = 0; round < 2; ++round) {
        DisplayBuffer display(canvas);
        MemoryBuffer offscreen(display, false);
        for (Buffer* b : {static_cast<Buffer*>(&display), static_cast<Buffer*>(&offscreen)}) {
            PixelLock l;
            b->lock(l);
            ASSERT_TRUE(l.bits);
            EXPECT_TRUE(allZero(l.bits, size_t(l.pitch) * l.height)) << "round " << round;
            std::memset(l.bits, 0x7F, size_t(l.pitch) * l.height);
            b->unlock(l);
        }
    }
}

}  // namespace
