// Large blocks and the pages a platform hands in: without any, heap memory;
// with some, blocks from one granule up are mapped, kept and reused by their
// own pages, and go back to the pages they came from even after others were
// installed.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <new>

#include "buffers/LargeBlock.h"
#include "collection/posix/PosixBackends.h"

namespace {

// Pages that count what they hand out, over plain heap memory.
struct CountingPages {
    static std::map<uint8_t*, size_t>& live() {
        static std::map<uint8_t*, size_t> blocks;
        return blocks;
    }
    static uint8_t* map(size_t bytes) {
        uint8_t* block = new (std::nothrow) uint8_t[bytes]();
        if (block) live()[block] = bytes;
        return block;
    }
    static void unmap(uint8_t* block, size_t bytes) {
        auto at = live().find(block);
        ASSERT_NE(at, live().end()) << "a block these pages never handed out";
        EXPECT_EQ(at->second, bytes);
        live().erase(at);
        delete[] block;
    }
};

constexpr size_t kGranule = 64 * 1024;
const LargeBlock::Pages kCounting{&CountingPages::map, &CountingPages::unmap, kGranule};
const LargeBlock::Pages kOther{&CountingPages::map, &CountingPages::unmap, kGranule};

class LargeBlockPages : public ::testing::Test {
protected:
    void SetUp() override {
        LargeBlock::releaseKept();
        LargeBlock::setPages(&kCounting);
    }
    void TearDown() override {
        LargeBlock::setPages(&kCounting);
        LargeBlock::releaseKept();
        EXPECT_TRUE(CountingPages::live().empty());
        installPosixBackends();
    }
};

TEST_F(LargeBlockPages, WithoutPagesEveryBlockIsHeapMemory) {
    LargeBlock::setPages(nullptr);
    {
        LargeBlock block(4 * kGranule, LargeBlock::Content::Zero);
        ASSERT_TRUE(block);
        EXPECT_TRUE(CountingPages::live().empty());
    }
    EXPECT_EQ(0u, LargeBlock::keptBlocks());
}

TEST_F(LargeBlockPages, FromOneGranuleUpBlocksAreMappedWhole) {
    struct Case {
        size_t bytes;
        size_t mapped;  // 0: heap
    } cases[] = {{kGranule - 1, 0}, {kGranule, kGranule}, {kGranule + 1, 2 * kGranule}, {5 * kGranule - 3, 5 * kGranule}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        LargeBlock block(c.bytes, LargeBlock::Content::Zero);
        ASSERT_TRUE(block);
        EXPECT_EQ(c.bytes, block.size());
        if (c.mapped) {
            ASSERT_EQ(1u, CountingPages::live().count(block.get()));
            EXPECT_EQ(c.mapped, CountingPages::live()[block.get()]);
        } else {
            EXPECT_EQ(0u, CountingPages::live().count(block.get()));
        }
    }
}

TEST_F(LargeBlockPages, AKeptBlockIsReusedZeroedAndReturnedToItsOwnPages) {
    uint8_t* first;
    {
        LargeBlock block(3 * kGranule, LargeBlock::Content::Any);
        ASSERT_TRUE(block);
        first = block.get();
        std::memset(first, 0x5A, block.size());
    }
    EXPECT_EQ(1u, LargeBlock::keptBlocks());
    {
        LargeBlock again(3 * kGranule, LargeBlock::Content::Zero);
        ASSERT_EQ(first, again.get());
        for (size_t i = 0; i < again.size(); ++i) ASSERT_EQ(0, again.get()[i]) << i;
    }
    // Other pages of the same granule do not take the kept block.
    LargeBlock::setPages(&kOther);
    {
        LargeBlock other(3 * kGranule, LargeBlock::Content::Any);
        ASSERT_TRUE(other);
        EXPECT_NE(first, other.get());
    }
    EXPECT_EQ(2u, LargeBlock::keptBlocks());
    LargeBlock::releaseKept();  // each through its own pages, which check it
    EXPECT_TRUE(CountingPages::live().empty());
}

TEST_F(LargeBlockPages, AMappedBlockOutlivesTheInstallationItCameFrom) {
    LargeBlock block(2 * kGranule, LargeBlock::Content::Zero);
    ASSERT_TRUE(block);
    LargeBlock::setPages(nullptr);
    LargeBlock moved = std::move(block);
    moved.reset();  // kept for its own pages
    EXPECT_EQ(1u, LargeBlock::keptBlocks());
}

}  // namespace
