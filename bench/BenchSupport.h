#pragma once
// Shared pieces of the benchmarks: the canvas sizes, the per-pixel counters
// that bench/report.py reads, and a canvas that looks like a painting in
// progress (every channel value different from its neighbours, in
// bench/kernels/NoiseCanvas.h).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "buffers/Buffer.h"
#include "bench/kernels/NoiseCanvas.h"
#include "engine/RowBands.h"

namespace bench {

struct Size {
    int32_t width, height;
};
constexpr Size kFrameSizes[] = {{1920, 1080}, {3840, 2160}};
constexpr Size kBuildSize = {1920, 1080};

// Arguments width, height for every frame size; wall time, and the CPU
// time of every thread of the process (a frame may be painted in bands).
inline void frameSizes(benchmark::internal::Benchmark* b) {
    for (const Size& s : kFrameSizes) b->Args({s.width, s.height});
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
}

// The same sizes for the frame kernels timed in turns with a memcpy
// (bench/kernels/FramePair.h): each iteration's time is its frame's.
inline void pairedFrameSizes(benchmark::internal::Benchmark* b) {
    for (const Size& s : kFrameSizes) b->Args({s.width, s.height});
    b->Unit(benchmark::kMicrosecond)->UseManualTime();
}

// Records how many threads the timed work used at most ("threads").
inline void threadsUsed(benchmark::State& state) {
    const uint32_t used = RowBands::takeMostThreads();
    state.counters["threads"] = benchmark::Counter(double(used ? used : 1));
}

// Records the pixels of one iteration; the console shows nanoseconds per
// pixel, the JSON output carries "pixels" for the report.
inline void perPixel(benchmark::State& state, int64_t pixels) {
    threadsUsed(state);
    state.counters["ns/px"] = benchmark::Counter(double(pixels),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pixels"] = benchmark::Counter(double(pixels));
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

}  // namespace bench
