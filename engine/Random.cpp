#include "engine/Random.h"

#include <chrono>

namespace {
uint32_t gState = 1;
}  // namespace

int Random::next() {
    gState = gState * kMultiplier + kIncrement;
    return int((gState >> 16) & 0x7FFF);
}

uint32_t Random::state() { return gState; }

void Random::setState(uint32_t state) { gState = state; }

void Random::seedFromFileTime(uint64_t fileTime) {
    gState = uint32_t(fileTime >> 32) ^ uint32_t(fileTime & 0xFFFFFFFFu);
}

uint64_t Random::currentFileTime() {
    // Seconds between 1 January 1601 and 1 January 1970.
    constexpr uint64_t kEpochDifference = 11644473600ull;
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since1970).count();
    return uint64_t(ticks) + kEpochDifference * 10000000ull;
}

void Random::seedFromClock() { seedFromFileTime(currentFileTime()); }
