// Per-frame kernels against a memcpy of the same canvas bytes, measured in the
// same run. Each benchmark reports nanoseconds per pixel ("ns/px"); the ratio
// to memcpy is printed by bench/report.py from the JSON output.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "buffers/DisplayBuffer.h"
#include "buffers/MemoryBuffer.h"
#include "engine/AttractorPainter.h"
#include "engine/DivergenceMap.h"
#include "engine/FadeChannel.h"
#include "engine/FadeOutTransition.h"
#include "engine/FillPainter.h"
#include "engine/FlashChannel.h"
#include "engine/FlashTransition.h"
#include "engine/SGAPainter.h"

using namespace bench;

namespace {

Rect canvasRect(const benchmark::State& state) { return Rect{0, 0, int32_t(state.range(0)), int32_t(state.range(1))}; }
int64_t pixelsOf(const benchmark::State& state) { return state.range(0) * state.range(1); }

void Memcpy(benchmark::State& state) {
    const int64_t pixels = pixelsOf(state);
    std::vector<uint32_t> a(size_t(pixels), 1), b(size_t(pixels), 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), size_t(pixels) * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    perPixel(state, pixels);
}

void Fill(benchmark::State& state) {
    DisplayBuffer target(canvasRect(state));
    FillPainter fill(0x336699);
    for (auto _ : state) {
        fill.paint(target);
        benchmark::ClobberMemory();
    }
    perPixel(state, pixelsOf(state));
}

void MemoryBufferPull(benchmark::State& state) {
    DisplayBuffer target(canvasRect(state));
    MemoryBuffer mirror(target, false);
    mirror.pull();  // the first copy also maps the pages
    for (auto _ : state) {
        mirror.pull();
        benchmark::ClobberMemory();
    }
    perPixel(state, pixelsOf(state));
}

void MemoryBufferPresent(benchmark::State& state) {
    DisplayBuffer target(canvasRect(state));
    MemoryBuffer mirror(target, false);
    mirror.present(PaintTarget{});
    for (auto _ : state) {
        mirror.present(PaintTarget{});
        benchmark::ClobberMemory();
    }
    perPixel(state, pixelsOf(state));
}

// A harmonic attractor as the collection draws them: a design that varies
// smoothly over the canvas, three channels of different speeds, timed on the
// picture it has painted after a hundred frames from black.
void Attractor(benchmark::State& state) {
    const uint32_t w = uint32_t(state.range(0)), h = uint32_t(state.range(1));
    const HarmonicParams p{{0.4, 900, 500, 30, -20}, 310, 170, 1.3, 230, 260, 0.9, 1.0};
    AttractorPainter painter(1000, buildHarmonicMap(w, h, p), w, h, ColorAnimation{0.6, 1, 0, 1},
                             ColorAnimation{0.4, 2, 1, 1.5}, ColorAnimation{0.9, 0.5, 2, 0.7});
    DisplayBuffer canvas(canvasRect(state));
    for (int frame = 0; frame < 100; ++frame) painter.paint(canvas);
    RowBands::takeMostThreads();
    for (auto _ : state) {
        painter.paint(canvas);
        benchmark::ClobberMemory();
    }
    perPixel(state, pixelsOf(state));
}

void Sga(benchmark::State& state) {
    DisplayBuffer canvas(canvasRect(state));
    SGAPainter painter(1000, 3);
    for (auto _ : state) {
        painter.paint(canvas);
        benchmark::ClobberMemory();
    }
    perPixel(state, pixelsOf(state));
}

// The shown buffer written from the canvas through one frame's tables.
template <typename Effect>
void runEffect(benchmark::State& state, Effect& effect) {
    DisplayBuffer target(canvasRect(state));
    DisplayBuffer canvas(canvasRect(state));
    fillNoise(canvas);
    uint32_t frame = 0;
    RowBands::takeMostThreads();
    for (auto _ : state) {
        effect.apply(frame, target, canvas);
        frame = frame + 1 < effect.length() ? frame + 1 : 0;
        benchmark::ClobberMemory();
    }
    perPixel(state, pixelsOf(state));
}

void FadeOut(benchmark::State& state) {
    FadeOutTransition fade(200, FadeChannel{100, 0.5, 0.02}, FadeChannel{50, 0.2, 0.05}, FadeChannel{0, 0, 0});
    runEffect(state, fade);
}

void Flash(benchmark::State& state) {
    FlashTransition flash(550, FlashChannel{1, 0, 500, 5, 0.01, 0.01}, FlashChannel{1, 0.3, 200, 2, 0.02, 0.01},
                          FlashChannel{1, 0, 300, -0.5, 0.01, 0.03});
    runEffect(state, flash);
}

}  // namespace

BENCHMARK(Memcpy)->Apply(frameSizes);
BENCHMARK(Fill)->Apply(frameSizes);
BENCHMARK(MemoryBufferPull)->Apply(frameSizes);
BENCHMARK(MemoryBufferPresent)->Apply(frameSizes);
BENCHMARK(Attractor)->Apply(frameSizes);
BENCHMARK(Sga)->Apply(frameSizes);
BENCHMARK(FadeOut)->Apply(frameSizes);
BENCHMARK(Flash)->Apply(frameSizes);
