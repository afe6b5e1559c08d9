#include "buffers/posix/HugePages.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>

namespace {

// A huge page of x86-64 and of most arm64 kernels; blocks from one huge page
// up are mapped, smaller ones come from the heap.
constexpr size_t kHugePage = size_t(2) << 20;

// A mapping of `mapped` bytes on a huge-page boundary, or none.
uint8_t* mapBlock(size_t mapped) {
    void* area = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    // Trim the area to the aligned block, so that whole huge pages fit it.
    uint8_t* start = static_cast<uint8_t*>(area);
    uint8_t* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
    if (aligned > start) munmap(start, size_t(aligned - start));
    const size_t after = size_t(start + kHugePage - aligned);
    if (after) munmap(aligned + mapped, after);
    // Advice only: without transparent huge pages the block works the same.
    madvise(aligned, mapped, MADV_HUGEPAGE);
    return aligned;
}

void unmapBlock(uint8_t* block, size_t mapped) { munmap(block, mapped); }

const LargeBlock::Pages kHuge{&mapBlock, &unmapBlock, kHugePage};

}  // namespace

const LargeBlock::Pages* hugePages() { return &kHuge; }

#else

const LargeBlock::Pages* hugePages() { return nullptr; }

#endif
