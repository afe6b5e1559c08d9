// Per-frame kernels, each in turns with a memcpy of the same canvas into a
// second buffer of the same kind (bench/kernels/FramePair.h, as
// tilbex_kernel_times times them). Each benchmark reports the median
// nanoseconds per pixel of its frames ("ns/px") and of its memcpys ("memcpy
// ns/px"), their ratio ("x memcpy") and the process's CPU a frame ("CPU
// ms/frame"); bench/report.py prints them from the JSON output.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/kernels/FramePair.h"
#include "buffers/DisplayBuffer.h"
#include "buffers/MemoryBuffer.h"
#include "buffers/PixelLock.h"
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

// Each iteration one turn of `pair`: the memcpy, then the frame, whose time
// is the iteration's. One untimed turn first touches the pages and tables.
template <typename Frame>
void paired(benchmark::State& state, FramePair& pair, const Frame& frame) {
    const auto kept = [&] {
        frame();
        benchmark::ClobberMemory();
    };
    if (!pair.valid()) {
        state.SkipWithError("no canvas");
        return;
    }
    pair.turn(kept);
    FramePair measured = pair.fresh();
    RowBands::takeMostThreads();
    for (auto _ : state) {
        measured.turn(kept);
        state.SetIterationTime(measured.lastFrameSeconds());
    }
    threadsUsed(state);
    state.counters["ns/px"] = measured.frameNsPerPixel();
    state.counters["memcpy ns/px"] = measured.memcpyNsPerPixel();
    state.counters["x memcpy"] = measured.ratio();
    state.counters["CPU ms/frame"] = measured.frameCpuSeconds() * 1e3;
    state.counters["pixels"] = double(pixelsOf(state));
    state.SetBytesProcessed(state.iterations() * pixelsOf(state) * 4);
}

// The canvas copied into a second buffer of its kind, as the kernels' own
// memcpys are: the frame is that memcpy too (its ratio, about 1, says how
// much the turns themselves differ).
void Memcpy(benchmark::State& state) {
    DisplayBuffer canvas(canvasRect(state)), target(canvasRect(state));
    fillNoise(canvas);
    PixelLock from, to;
    canvas.lock(from);
    target.lock(to);
    const size_t bytes = size_t(from.pitch) * size_t(from.height);
    FramePair pair(canvas, target);
    paired(state, pair, [&] { std::memcpy(to.bits, from.bits, bytes); });
    target.unlock(to);
    canvas.unlock(from);
}

void Fill(benchmark::State& state) {
    DisplayBuffer canvas(canvasRect(state)), target(canvasRect(state));
    FillPainter fill(0x336699);
    FramePair pair(canvas, target);
    paired(state, pair, [&] { fill.paint(target); });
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
    DisplayBuffer canvas(canvasRect(state)), target(canvasRect(state));
    for (int frame = 0; frame < 100; ++frame) painter.paint(canvas);
    FramePair pair(canvas, target);
    paired(state, pair, [&] { painter.paint(canvas); });
}

void Sga(benchmark::State& state) {
    DisplayBuffer canvas(canvasRect(state)), target(canvasRect(state));
    SGAPainter painter(1000, 3);
    FramePair pair(canvas, target);
    paired(state, pair, [&] { painter.paint(canvas); });
}

// The shown buffer written from the canvas through one frame's tables.
template <typename Effect>
void runEffect(benchmark::State& state, Effect& effect) {
    DisplayBuffer target(canvasRect(state));
    DisplayBuffer canvas(canvasRect(state));
    fillNoise(canvas);
    uint32_t frame = 0;
    FramePair pair(canvas, target);
    paired(state, pair, [&] {
        effect.apply(frame, target, canvas);
        frame = frame + 1 < effect.length() ? frame + 1 : 0;
    });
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

BENCHMARK(Memcpy)->Apply(pairedFrameSizes);
BENCHMARK(Fill)->Apply(pairedFrameSizes);
BENCHMARK(MemoryBufferPull)->Apply(frameSizes);
BENCHMARK(MemoryBufferPresent)->Apply(frameSizes);
BENCHMARK(Attractor)->Apply(pairedFrameSizes);
BENCHMARK(Sga)->Apply(pairedFrameSizes);
BENCHMARK(FadeOut)->Apply(pairedFrameSizes);
BENCHMARK(Flash)->Apply(pairedFrameSizes);
