// Per-frame kernels against a memcpy of the same canvas bytes, measured in the
// same run. Each benchmark reports nanoseconds per pixel ("ns/px"); the ratio
// to memcpy is printed by bench/report.py from the JSON output.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "buffers/MemoryBuffer.h"
#include "engine/FillPainter.h"

namespace {

struct Size {
    int width, height;
};
const Size kSizes[] = {{1920, 1080}, {3840, 2160}};

void setPerPixel(benchmark::State& state, int64_t pixels) {
    state.counters["ns/px"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

void Memcpy(benchmark::State& state) {
    const int64_t pixels = state.range(0) * state.range(1);
    std::vector<uint32_t> a(size_t(pixels), 1), b(size_t(pixels), 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), size_t(pixels) * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    setPerPixel(state, pixels);
}

void Fill(benchmark::State& state) {
    DisplayBuffer target(Rect{0, 0, int32_t(state.range(0)), int32_t(state.range(1))});
    FillPainter fill(0x336699);
    for (auto _ : state) {
        fill.paint(target);
        benchmark::ClobberMemory();
    }
    setPerPixel(state, state.range(0) * state.range(1));
}

void MemoryBufferPull(benchmark::State& state) {
    DisplayBuffer target(Rect{0, 0, int32_t(state.range(0)), int32_t(state.range(1))});
    MemoryBuffer mirror(target, false);
    for (auto _ : state) {
        mirror.pull();
        benchmark::ClobberMemory();
    }
    setPerPixel(state, state.range(0) * state.range(1));
}

void MemoryBufferPresent(benchmark::State& state) {
    DisplayBuffer target(Rect{0, 0, int32_t(state.range(0)), int32_t(state.range(1))});
    MemoryBuffer mirror(target, false);
    for (auto _ : state) {
        mirror.present(PaintTarget{});
        benchmark::ClobberMemory();
    }
    setPerPixel(state, state.range(0) * state.range(1));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const Size& s : kSizes) b->Args({s.width, s.height});
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(Memcpy)->Apply(sizes);
BENCHMARK(Fill)->Apply(sizes);
BENCHMARK(MemoryBufferPull)->Apply(sizes);
BENCHMARK(MemoryBufferPresent)->Apply(sizes);
