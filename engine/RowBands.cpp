#include "engine/RowBands.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

constexpr uint32_t kMaxThreads = 64;
// A thread costs some tens of microseconds to start and join: each one
// gets at least this much work.
constexpr double kNanosPerThread = 2e6;

std::atomic<uint32_t> limitOverride{0};

uint32_t processors() {
    static const uint32_t count = [] {
        const unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1u : std::min<uint32_t>(n, kMaxThreads);
    }();
    return count;
}

}  // namespace

uint32_t RowBands::threadLimit() {
    const uint32_t forced = limitOverride.load(std::memory_order_relaxed);
    return forced ? std::min(forced, processors()) : processors();
}

void RowBands::setThreadLimit(uint32_t limit) { limitOverride.store(std::min(limit, kMaxThreads), std::memory_order_relaxed); }

bool RowBands::run(uint32_t rows, double nanosPerRow, const std::function<bool(uint32_t, uint32_t)>& work) {
    if (rows == 0) return true;
    const double total = double(rows) * (nanosPerRow > 0.0 ? nanosPerRow : 0.0);
    uint32_t threads = threadLimit();
    if (total < kNanosPerThread * threads) threads = uint32_t(std::max(1.0, total / kNanosPerThread));
    threads = std::min(threads, rows);
    if (threads <= 1) return work(0, rows);

    // Bands of a few rows, several per thread, so that threads that were
    // slowed down by other work on the machine do not hold up the rest.
    const uint32_t band = std::max<uint32_t>(1, rows / (threads * 8));
    std::atomic<uint32_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        uint32_t first = next.load(std::memory_order_relaxed);
        for (;;) {
            if (first >= rows) return;
            const uint32_t last = rows - first < band ? rows : first + band;
            if (!next.compare_exchange_weak(first, last, std::memory_order_relaxed)) continue;
            if (!work(first, last)) failed.store(true, std::memory_order_relaxed);
            first = next.load(std::memory_order_relaxed);
        }
    };
    std::thread helpers[kMaxThreads];
    uint32_t started = 0;
    for (; started + 1 < threads; ++started) {
        try {
            helpers[started] = std::thread(worker);
        } catch (...) {
            break;  // no more threads to be had: the ones running finish the rows
        }
    }
    worker();
    for (uint32_t i = 0; i < started; ++i) helpers[i].join();
    return !failed.load();
}
