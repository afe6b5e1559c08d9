#pragma once
#include <cstdint>
#include <functional>

// Spreads the rows of a compile-time build (a divergence map, a table) over
// the processors. The caller's thread takes part, the others are started for
// the call and joined before it returns, so calls may come from any thread,
// several at once, or from inside a band, and nothing outlives a call.
// Work too small to pay for a thread runs on the caller's thread alone.
class RowBands {
public:
    // work(first, last) builds rows first .. last - 1 and answers false when
    // it could not (out of memory). Bands are handed out in order, each row
    // exactly once. `nanosPerRow` is a rough cost of one row on one thread.
    // Answers false when any band failed.
    static bool run(uint32_t rows, double nanosPerRow, const std::function<bool(uint32_t first, uint32_t last)>& work);

    // How many threads a call may use at most (the processors, at least 1).
    static uint32_t threadLimit();
    // Lowers (or with 0 restores) that limit for the rest of the process.
    static void setThreadLimit(uint32_t limit);
};
