#pragma once
// A frame kernel timed against a memcpy of the same canvas, the two taking
// turns: a memcpy of the canvas's bytes into the target, then the frame, and
// so on. Both harnesses (tilbex_bench and tilbex_kernel_times, native and in
// the web module) time their frames this way, so that they measure the same
// thing: the whole frame as the show calls it (the buffers' locks, the
// frame's row and gains, the bands' choice, the loop), against a copy of the
// very buffers it reads and writes, in the same cache and page state and
// under the same load.
//
// Why the turns (one core of a shared 15-core machine whose 32 MB L3 holds
// two 1920 x 1080 canvases, load 2.5-4.5): the memcpy that the kernels were
// once measured against copied between two heap vectors on 4 KB pages, 16
// bytes off a cache line, in a benchmark of its own. It took 0.060 ns a pixel
// alone but 0.099 in turns with a fade-out of its own two buffers, where the
// canvas's copy took 0.057; and a kernel measured a second after its
// baseline saw another machine: the same fade-out came out 1.02x (1.01-1.13)
// beside its memcpy alone, 1.19x (1.02-1.35) among the other benchmarks, and
// 1.31x and 1.46x in earlier runs. In turns, frame by frame, with a copy of
// its own buffers it is 1.02-1.04x in both harnesses, the ranges within 0.03;
// the medians of the turns leave out the turns that another process
// interrupted.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <vector>

#include "buffers/Buffer.h"
#include "buffers/PixelLock.h"

namespace bench {

class FramePair {
public:
    // The memcpy copies `canvas` into `target` (both of one size and pitch);
    // `framesPerTurn` frames (and as many copies) go into one timed turn,
    // more than 1 where the clock is coarse (a browser's).
    FramePair(Buffer& canvas, Buffer& target, uint32_t framesPerTurn = 1)
        : perTurn_(framesPerTurn ? framesPerTurn : 1) {
        PixelLock from, to;
        canvas.lock(from);
        target.lock(to);
        if (from.bits && to.bits && from.height == to.height && from.pitch == to.pitch && from.height > 0) {
            source_ = from.bits;
            copy_ = to.bits;
            bytes_ = size_t(from.pitch) * size_t(from.height);
            pixels_ = int64_t(from.width) * from.height;
        }
        target.unlock(to);
        canvas.unlock(from);
        frames_.reserve(4096);
        copies_.reserve(4096);
    }

    bool valid() const { return bytes_ != 0; }
    // The same buffers with no turns yet (after a warming turn).
    FramePair fresh() const {
        FramePair p(*this);
        p.frames_.clear();
        p.copies_.clear();
        p.lastFrame_ = p.cpuSeconds_ = 0;
        p.framesDone_ = 0;
        return p;
    }

    // One turn: the copies, then the frames (`frame()` paints one).
    template <typename Frame>
    void turn(const Frame& frame) {
        Clock::time_point start = Clock::now();
        for (uint32_t i = 0; i < perTurn_; ++i) {
            std::memcpy(copy_, source_, bytes_);
            sink_ = sink_ + copy_[bytes_ / 2];
        }
        Clock::time_point middle = Clock::now();
        const std::clock_t cpuStart = std::clock();
        for (uint32_t i = 0; i < perTurn_; ++i) frame();
        const std::clock_t cpuEnd = std::clock();
        const Clock::time_point end = Clock::now();
        cpuSeconds_ += double(cpuEnd - cpuStart) / CLOCKS_PER_SEC;
        framesDone_ += perTurn_;
        copies_.push_back(seconds(start, middle) / perTurn_);
        frames_.push_back(seconds(middle, end) / perTurn_);
        lastFrame_ = seconds(middle, end) / perTurn_;
    }

    // The seconds of the last turn's frame, for a harness of its own timing.
    double lastFrameSeconds() const { return lastFrame_; }
    size_t turns() const { return frames_.size(); }
    // The process's CPU seconds a frame (every thread of a frame in bands),
    // the mean over the turns so far.
    double frameCpuSeconds() const { return framesDone_ ? cpuSeconds_ / double(framesDone_) : 0; }

    // Nanoseconds a pixel, the median over the turns so far.
    double frameNsPerPixel() const { return perPixel(frames_); }
    double memcpyNsPerPixel() const { return perPixel(copies_); }
    // The frame as a multiple of the memcpy (both medians).
    double ratio() const {
        const double m = memcpyNsPerPixel();
        return m > 0 ? frameNsPerPixel() / m : 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    static double seconds(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    }
    double perPixel(std::vector<double> values) const {
        if (values.empty() || pixels_ == 0) return 0;
        const size_t half = values.size() / 2;
        std::nth_element(values.begin(), values.begin() + long(half), values.end());
        double median = values[half];
        if (values.size() % 2 == 0) {
            median = (median + *std::max_element(values.begin(), values.begin() + long(half))) / 2;
        }
        return median * 1e9 / double(pixels_);
    }

    const uint8_t* source_ = nullptr;
    uint8_t* copy_ = nullptr;
    size_t bytes_ = 0;
    int64_t pixels_ = 0;
    uint32_t perTurn_;
    volatile uint8_t sink_ = 0;
    double lastFrame_ = 0;
    double cpuSeconds_ = 0;
    uint64_t framesDone_ = 0;
    std::vector<double> frames_, copies_;
};

}  // namespace bench
