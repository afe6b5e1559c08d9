#include "buffers/LargeBlock.h"

#include <cstring>
#include <mutex>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define TILBEX_MAPPED_BLOCKS 1
#endif

namespace {

#if defined(TILBEX_MAPPED_BLOCKS)
// A huge page of x86-64 and of most arm64 kernels; blocks from one huge page
// up are mapped, smaller ones come from the heap.
constexpr size_t kHugePage = size_t(2) << 20;
// Released blocks kept for reuse: a painting keeps a canvas, its offscreen
// buffer and the display's buffer, so four cover one painting followed by
// the next; at most 160 MB (four buffers of 3840 x 2160 and a margin).
constexpr size_t kKeptMost = 4;
constexpr size_t kKeptBytesMost = size_t(160) << 20;

struct Kept {
    uint8_t* bytes;
    size_t mapped;
};

std::mutex keptLock;
Kept kept[kKeptMost];
size_t keptCount = 0;

uint8_t* takeKept(size_t mapped) {
    std::lock_guard<std::mutex> hold(keptLock);
    for (size_t i = 0; i < keptCount; ++i)
        if (kept[i].mapped == mapped) {
            uint8_t* bytes = kept[i].bytes;
            kept[i] = kept[--keptCount];
            return bytes;
        }
    return nullptr;
}

bool keep(uint8_t* bytes, size_t mapped) {
    std::lock_guard<std::mutex> hold(keptLock);
    size_t total = mapped;
    for (size_t i = 0; i < keptCount; ++i) total += kept[i].mapped;
    if (keptCount == kKeptMost || total > kKeptBytesMost) return false;
    kept[keptCount++] = Kept{bytes, mapped};
    return true;
}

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
#endif

}  // namespace

LargeBlock::LargeBlock(size_t bytes, Content content) {
    if (bytes == 0) return;
#if defined(TILBEX_MAPPED_BLOCKS)
    if (bytes >= kHugePage) {
        if (bytes > SIZE_MAX - 2 * kHugePage) return;  // more than any address space
        const size_t mapped = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        if (uint8_t* reused = takeKept(mapped)) {
            // Memory already faulted in: zeroing it runs at memory speed.
            if (content == Content::Zero) std::memset(reused, 0, bytes);
            bytes_ = reused;
        } else {
            bytes_ = mapBlock(mapped);  // a new mapping reads as zeros
        }
        if (bytes_) {
            size_ = bytes;
            mapped_ = mapped;
        }
        return;
    }
#endif
    bytes_ = content == Content::Zero ? new (std::nothrow) uint8_t[bytes]() : new (std::nothrow) uint8_t[bytes];
    if (bytes_) size_ = bytes;
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : bytes_(other.bytes_), size_(other.size_), mapped_(other.mapped_) {
    other.bytes_ = nullptr;
    other.size_ = other.mapped_ = 0;
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
    if (this != &other) {
        reset();
        bytes_ = other.bytes_;
        size_ = other.size_;
        mapped_ = other.mapped_;
        other.bytes_ = nullptr;
        other.size_ = other.mapped_ = 0;
    }
    return *this;
}

void LargeBlock::reset() {
    if (!bytes_) return;
#if defined(TILBEX_MAPPED_BLOCKS)
    if (mapped_) {
        if (!keep(bytes_, mapped_)) munmap(bytes_, mapped_);
    } else {
        delete[] bytes_;
    }
#else
    delete[] bytes_;
#endif
    bytes_ = nullptr;
    size_ = mapped_ = 0;
}

size_t LargeBlock::keptBlocks() {
#if defined(TILBEX_MAPPED_BLOCKS)
    std::lock_guard<std::mutex> hold(keptLock);
    return keptCount;
#else
    return 0;
#endif
}

void LargeBlock::releaseKept() {
#if defined(TILBEX_MAPPED_BLOCKS)
    std::lock_guard<std::mutex> hold(keptLock);
    for (size_t i = 0; i < keptCount; ++i) munmap(kept[i].bytes, kept[i].mapped);
    keptCount = 0;
#endif
}
