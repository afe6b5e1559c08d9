/*
 * Hands out pixel memory from one of two places: page mappings for requests of at least one
 * granule once a Pages is installed, and the heap for the rest. A released mapping goes into a
 * small process-wide list under a mutex, where a later request of the same mapped size finds it
 * before a new mapping is made. Each mapped block carries its size and its Pages, so it goes back
 * the right way even after setPages installs another.
 */
#include "buffers/LargeBlock.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Released blocks kept for reuse: a painting keeps a canvas, its offscreen
// buffer and the display's buffer, so four cover one painting followed by
// the next; at most 160 MB (four buffers of 3840 x 2160 and a margin).
constexpr size_t kKeptMost = 4;
constexpr size_t kKeptBytesMost = size_t(160) << 20;

struct Kept {
    uint8_t* bytes;
    size_t mapped;
    const LargeBlock::Pages* pages;
};

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// struct filled in.
std::atomic<const LargeBlock::Pages*> gPages{nullptr};

std::mutex keptLock;
Kept kept[kKeptMost];
size_t keptCount = 0;

uint8_t* takeKept(size_t mapped, const LargeBlock::Pages* pages) {
    std::lock_guard<std::mutex> hold(keptLock);
    for (size_t i = 0; i < keptCount; ++i)
        if (kept[i].mapped == mapped && kept[i].pages == pages) {
            uint8_t* bytes = kept[i].bytes;
            // The last entry fills the gap, as the order of the list means nothing.
            kept[i] = kept[--keptCount];
            return bytes;
        }
    return nullptr;
}

// On false the caller still owns the block and must unmap it.
bool keep(uint8_t* bytes, size_t mapped, const LargeBlock::Pages* pages) {
    std::lock_guard<std::mutex> hold(keptLock);
    size_t total = mapped;
    for (size_t i = 0; i < keptCount; ++i) total += kept[i].mapped;
    if (keptCount == kKeptMost || total > kKeptBytesMost) return false;
    kept[keptCount++] = Kept{bytes, mapped, pages};
    return true;
}

}  // namespace

void LargeBlock::setPages(const Pages* pages) { gPages.store(pages, std::memory_order_release); }

LargeBlock::LargeBlock(size_t bytes, Content content) {
    if (bytes == 0) return;
    const Pages* pages = gPages.load(std::memory_order_acquire);
    if (pages && pages->granule && bytes >= pages->granule) {
        const size_t granule = pages->granule;
        // One granule covers the rounding up below, the other leaves room for a map that asks for
        // an extra granule to align the block.
        if (bytes > SIZE_MAX - 2 * granule) return;  // more than any address space
        // With a granule of 2 MB, 8294400 bytes (1920 x 1080 x 4) become four granules, 8388608
        // bytes.
        const size_t mapped = (bytes + granule - 1) / granule * granule;
        if (uint8_t* reused = takeKept(mapped, pages)) {
            // Memory already faulted in: zeroing it runs at memory speed.
            if (content == Content::Zero) std::memset(reused, 0, bytes);
            bytes_ = reused;
        } else {
            bytes_ = pages->map(mapped);  // a new mapping reads as zeros
        }
        if (bytes_) {
            size_ = bytes;
            mapped_ = mapped;
            pages_ = pages;
        }
        return;
    }
    bytes_ = content == Content::Zero ? new (std::nothrow) uint8_t[bytes]() : new (std::nothrow) uint8_t[bytes];
    if (bytes_) size_ = bytes;
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : bytes_(other.bytes_), size_(other.size_), mapped_(other.mapped_), pages_(other.pages_) {
    // Emptied so that its destructor does not release the block a second time.
    other.bytes_ = nullptr;
    other.size_ = other.mapped_ = 0;
    other.pages_ = nullptr;
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
    if (this != &other) {
        reset();
        bytes_ = other.bytes_;
        size_ = other.size_;
        mapped_ = other.mapped_;
        pages_ = other.pages_;
        other.bytes_ = nullptr;
        other.size_ = other.mapped_ = 0;
        other.pages_ = nullptr;
    }
    return *this;
}

void LargeBlock::reset() {
    if (!bytes_) return;
    if (mapped_) {
        if (!keep(bytes_, mapped_, pages_)) pages_->unmap(bytes_, mapped_);
    } else {
        delete[] bytes_;
    }
    bytes_ = nullptr;
    size_ = mapped_ = 0;
    pages_ = nullptr;
}

size_t LargeBlock::keptBlocks() {
    std::lock_guard<std::mutex> hold(keptLock);
    return keptCount;
}

void LargeBlock::releaseKept() {
    std::lock_guard<std::mutex> hold(keptLock);
    // Blocks still in use are not in the list and stay mapped.
    for (size_t i = 0; i < keptCount; ++i) kept[i].pages->unmap(kept[i].bytes, kept[i].mapped);
    keptCount = 0;
}
