#pragma once
#include <atomic>
#include <cstdint>

// Whether the user is still typing: an editing key less than two seconds ago.
// The editor's thread records the keys; the compile thread asks, without a
// lock (the time is one 32-bit word, read and written whole). Times are
// milliseconds of a clock that wraps round at 2^32 (GetTickCount, or any
// steady clock cut to 32 bits).
class TypingPause {
public:
    static constexpr uint32_t kPauseMs = 2000;

    explicit TypingPause(uint32_t pauseMs = kPauseMs) : pauseMs_(pauseMs) {}

    void typed(uint32_t now) {
        lastKey_.store(now, std::memory_order_relaxed);
        anyKey_.store(true, std::memory_order_relaxed);
    }
    // Nothing typed yet counts as a pause.
    bool typedRecently(uint32_t now) const {
        return anyKey_.load(std::memory_order_relaxed) &&
               uint32_t(now - lastKey_.load(std::memory_order_relaxed)) < pauseMs_;
    }

    // Milliseconds of the process's steady clock, cut to 32 bits.
    static uint32_t now();

private:
    const uint32_t pauseMs_;
    std::atomic<uint32_t> lastKey_{0};
    std::atomic<bool> anyKey_{false};
};
