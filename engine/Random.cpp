#include "engine/Random.h"

#include <atomic>
#include <chrono>

namespace {
// Drawn from by the editor's compile thread and by the dialog's thread at
// once: each draw is one compare-and-swap step, so no two draws see the same
// state and the sequence is the one a single thread would draw.
std::atomic<uint32_t> gState{1};
}  // namespace

int Random::next() {
    uint32_t current = gState.load(std::memory_order_relaxed);
    uint32_t following;
    do {
        following = current * kMultiplier + kIncrement;
    } while (!gState.compare_exchange_weak(current, following, std::memory_order_relaxed));
    return int((following >> 16) & 0x7FFF);
}

uint32_t Random::state() { return gState.load(std::memory_order_relaxed); }

void Random::setState(uint32_t state) { gState.store(state, std::memory_order_relaxed); }

void Random::seedFromFileTime(uint64_t fileTime) {
    setState(uint32_t(fileTime >> 32) ^ uint32_t(fileTime & 0xFFFFFFFFu));
}

uint64_t Random::currentFileTime() {
    // Seconds between 1 January 1601 and 1 January 1970.
    constexpr uint64_t kEpochDifference = 11644473600ull;
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since1970).count();
    return uint64_t(ticks) + kEpochDifference * 10000000ull;
}

void Random::seedFromClock() { seedFromFileTime(currentFileTime()); }
