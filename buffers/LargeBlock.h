#pragma once
// Memory for canvas-sized pixel buffers. A painting at 1920 x 1080 makes
// several buffers of 8 MB, and in a fresh process, as a starting screen
// saver is, their page faults were a large part of the first compile (8500
// faults of 4 KB for painting 45). On Linux such blocks are mapped on 2 MB
// boundaries with transparent huge pages asked for (madvise), so the kernel
// takes one fault per 2 MB instead of one per 4 KB where it offers them; and
// a released block is kept for the next painting of the same canvas size,
// whose buffers then take pages already there instead of faulting in new
// ones. Measured with tools/measure-startup.py --cold (a fresh process per
// painting at 1920 x 1080, one core, medians of 5 alternated, load 4.4): the
// first frame's CPU time 0.84x-0.90x of plain heap memory for most paintings,
// 0.76x for 43 and 90001. The divergence maps (2 MB each at 1920 x 1080)
// were tried in such blocks too and gained nothing in the same measure
// (1.00x-1.03x), so they stay on the heap. The mapping is the platform's
// (see `Pages`, installed at start); without one, and for small blocks,
// heap memory.
#include <cstddef>
#include <cstdint>

class LargeBlock {
public:
    enum class Content { Zero, Any };

    LargeBlock() = default;
    // Empty when out of memory or for 0 bytes. Content::Zero: every byte 0;
    // Content::Any: whatever the memory holds (the caller overwrites it).
    LargeBlock(size_t bytes, Content content);
    ~LargeBlock() { reset(); }
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    uint8_t* get() const { return bytes_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    void reset();

    // Released blocks kept for reuse.
    static size_t keptBlocks();
    // Returns the kept blocks to the system.
    static void releaseKept();

    // How a platform maps blocks of whole pages: `map` answers `bytes` (a
    // multiple of `granule`) of zeroed memory aligned to `granule`, or null;
    // `unmap` returns such a block. Blocks from one granule up are mapped.
    struct Pages {
        uint8_t* (*map)(size_t bytes);
        void (*unmap)(uint8_t* block, size_t bytes);
        size_t granule;
    };
    // Installs `pages` (not copied; it must outlive every block), or plain
    // heap memory for null, the default. Blocks keep the pages they came from.
    static void setPages(const Pages* pages);

private:
    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;      // as asked
    size_t mapped_ = 0;    // 0: heap memory
    const Pages* pages_ = nullptr;  // where a mapped block goes back to
};
