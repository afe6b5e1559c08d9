#pragma once
#include <cstdint>

// Spreads rows of work over the processors, on the process's WorkerPool:
// the rows of a compile-time build (a divergence map, a table), or of a
// frame too large for one core to paint within a tick. The caller's thread
// takes part and the call returns when every row is done, so calls may come
// from any thread, several at once, or from inside a band. Work too small to
// pay for the hand-over runs on the caller's thread alone. Nothing is
// allocated.
class RowBands {
public:
    // What a call is for: how much work a thread must get at least.
    enum class Grain { Build, Frame };

    // work(first, last) does rows first .. last - 1 and answers false when it
    // could not (out of memory). Bands are handed out in order, each row
    // exactly once. `nanosPerRow` is a rough cost of one row on one thread.
    // Answers false when any band failed.
    template <typename Work>
    static bool run(uint32_t rows, double nanosPerRow, const Work& work, Grain grain = Grain::Build) {
        return spread(rows, nanosPerRow, grain, &callWork<Work>, &work);
    }

    // How many threads a call of that many rows at that cost would use.
    static uint32_t threadsFor(uint32_t rows, double nanosPerRow, Grain grain);

    // How many threads a call may use at most (the processors, at least 1).
    static uint32_t threadLimit();
    // Lowers (or with 0 restores) that limit for the rest of the process.
    static void setThreadLimit(uint32_t limit);
    // The most threads any call has used since the last time this was asked
    // (0 when there was no call), for the benchmarks' reports.
    static uint32_t takeMostThreads();

private:
    using Call = bool (*)(const void* work, uint32_t first, uint32_t last);
    template <typename Work>
    static bool callWork(const void* work, uint32_t first, uint32_t last) {
        return (*static_cast<const Work*>(work))(first, last);
    }
    static bool spread(uint32_t rows, double nanosPerRow, Grain grain, Call call, const void* work);
};
