#include "engine/RowBands.h"

#include <algorithm>
#include <atomic>

#include "engine/WorkerPool.h"

namespace {

constexpr uint32_t kMaxThreads = 64;
// Handing a band to a waiting worker costs some microseconds: a build gives
// each thread at least this much work. A frame stays on one thread unless it
// is a good part of a tick (20 ms), and then gets threads enough for that
// part each. Measured: a 3840 x 2160 attractor frame, 6.6 ms by the
// painter's estimate, took 4.1 ms on one core and 2.3 ms on two bands, for
// 4 % more CPU; 1920 x 1080 frames (1.2-1.7 ms by the estimates) stay on one.
constexpr double kBuildNanosPerThread = 2e5;
constexpr double kFrameNanosPerThread = 2.5e6;

std::atomic<uint32_t> limitOverride{0};
std::atomic<uint32_t> mostThreads{0};

void noteThreads(uint32_t threads) {
    uint32_t seen = mostThreads.load(std::memory_order_relaxed);
    while (seen < threads && !mostThreads.compare_exchange_weak(seen, threads, std::memory_order_relaxed)) {
    }
}

uint32_t processors() { return WorkerPool::shared().workers() + 1; }

struct Bands {
    uint32_t rows, band;
    bool (*call)(const void*, uint32_t, uint32_t);
    const void* work;
};

bool runBand(const void* context, uint32_t index) {
    const Bands& b = *static_cast<const Bands*>(context);
    const uint32_t first = index * b.band;
    const uint32_t last = b.rows - first < b.band ? b.rows : first + b.band;
    return b.call(b.work, first, last);
}

}  // namespace

uint32_t RowBands::threadLimit() {
    const uint32_t forced = limitOverride.load(std::memory_order_relaxed);
    return forced ? std::min(forced, processors()) : processors();
}

void RowBands::setThreadLimit(uint32_t limit) { limitOverride.store(std::min(limit, kMaxThreads), std::memory_order_relaxed); }

uint32_t RowBands::takeMostThreads() { return mostThreads.exchange(0, std::memory_order_relaxed); }

uint32_t RowBands::threadsFor(uint32_t rows, double nanosPerRow, Grain grain) {
    const double total = double(rows) * (nanosPerRow > 0.0 ? nanosPerRow : 0.0);
    const double least = grain == Grain::Frame ? kFrameNanosPerThread : kBuildNanosPerThread;
    uint32_t threads = threadLimit();
    if (total < least * threads) threads = uint32_t(std::max(1.0, total / least));
    return std::max<uint32_t>(1, std::min(threads, rows));
}

bool RowBands::spread(uint32_t rows, double nanosPerRow, Grain grain, Call call, const void* work) {
    if (rows == 0) return true;
    const uint32_t threads = threadsFor(rows, nanosPerRow, grain);
    noteThreads(threads);
    if (threads <= 1) return call(work, 0, rows);
    // A build gets bands of a few rows, several per thread, so that threads
    // slowed down by other work on the machine do not hold up the rest; a
    // frame one band per thread, each a block of memory of its own.
    const uint32_t perThread = grain == Grain::Frame ? 1 : 8;
    const uint32_t band = std::max<uint32_t>(1, (rows + threads * perThread - 1) / (threads * perThread));
    const Bands bands{rows, band, call, work};
    const WorkerPool::Task task{&runBand, &bands, (rows + band - 1) / band};
    return WorkerPool::shared().run(task, threads - 1);
}
