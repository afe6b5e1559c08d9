/*
 * Measures the kernels one after another and collects a text line for each. nsPerPixel does the
 * timing, and the results are tied to gSink so that the work cannot be optimized away. The order
 * of the sections matters because they share two buffers: the attractor and then the SGA painter
 * draw on canvas, noise replaces their picture, and the two transitions read that noise and write
 * to target.
 */
#include "bench/kernels/KernelTimes.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/kernels/NoiseCanvas.h"
#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "engine/AttractorPainter.h"
#include "engine/DivergenceMap.h"
#include "engine/FadeChannel.h"
#include "engine/FadeOutTransition.h"
#include "engine/FillPainter.h"
#include "engine/FlashChannel.h"
#include "engine/FlashTransition.h"
#include "engine/SGAPainter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Volatile, so the compiler must perform the reads and writes; the value itself is not used.
volatile uint32_t gSink;

// Keeps the result of a kernel alive: one pixel of the buffer.
void keep(Buffer& buffer) {
    PixelLock l;
    buffer.lock(l);
    if (l.bits) gSink = gSink + l.bits[0];
    buffer.unlock(l);
}

double nsPerPixel(const std::function<void()>& run, int64_t pixels, uint32_t minMs) {
    // This untimed run takes the one-time costs, such as first touches of memory and cold caches.
    run();  // warm
    uint64_t iterations = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point now = start;
    // Both conditions must be met: with minMs 300 and 200 ms a run, two runs pass the time but a
    // third is still made. Even minMs 0 gives three.
    while (now - start < std::chrono::milliseconds(minMs) || iterations < 3) {
        run();
        ++iterations;
        now = Clock::now();
    }
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count());
    // For example, 300 runs in 300 ms are 1,000,000 ns each, which over 1280 x 720 pixels is about
    // 1.085 ns per pixel.
    return ns / double(iterations) / double(pixels);
}

}  // namespace

std::string kernelTimes(int32_t width, int32_t height, uint32_t minMs) {
    const Rect rect{0, 0, width, height};
    const int64_t pixels = int64_t(width) * height;
    std::string out;
    auto line = [&](const char* name, double value) {
        char text[80];
        std::snprintf(text, sizeof text, "%s %.4f\n", name, value);
        out += text;
    };

    std::vector<uint32_t> a(size_t(pixels), 1), b(size_t(pixels), 2);
    line("Memcpy", nsPerPixel([&] {
             std::memcpy(b.data(), a.data(), size_t(pixels) * 4);
             // Reading a copied pixel makes the copy observable.
             gSink = gSink + b[size_t(pixels) / 2];
         }, pixels, minMs));

    DisplayBuffer target(rect);
    FillPainter fill(0x336699);
    line("Fill", nsPerPixel([&] { fill.paint(target); keep(target); }, pixels, minMs));

    const uint32_t w = uint32_t(width), h = uint32_t(height);
    const HarmonicParams p{{0.4, 900, 500, 30, -20}, 310, 170, 1.3, 230, 260, 0.9, 1.0};
    AttractorPainter attractor(1000, buildHarmonicMap(w, h, p), w, h, ColorAnimation{0.6, 1, 0, 1},
                               ColorAnimation{0.4, 2, 1, 1.5}, ColorAnimation{0.9, 0.5, 2, 0.7});
    DisplayBuffer canvas(rect);
    for (int frame = 0; frame < 100; ++frame) attractor.paint(canvas);
    line("Attractor", nsPerPixel([&] { attractor.paint(canvas); keep(canvas); }, pixels, minMs));

    SGAPainter sga(1000, 3);
    line("Sga", nsPerPixel([&] { sga.paint(canvas); keep(canvas); }, pixels, minMs));

    // Must come after the SGA timing, which paints over canvas, and before the transitions that
    // read it.
    bench::fillNoise(canvas);
    FadeOutTransition fade(200, FadeChannel{100, 0.5, 0.02}, FadeChannel{50, 0.2, 0.05}, FadeChannel{0, 0, 0});
    // Captured by reference, so it advances with every run, the warming one included, and returns
    // to 0 at the transition's end.
    uint32_t frame = 0;
    line("FadeOut", nsPerPixel([&] {
             fade.apply(frame, target, canvas);
             frame = frame + 1 < fade.length() ? frame + 1 : 0;
             keep(target);
         }, pixels, minMs));

    FlashTransition flash(550, FlashChannel{1, 0, 500, 5, 0.01, 0.01}, FlashChannel{1, 0.3, 200, 2, 0.02, 0.01},
                          FlashChannel{1, 0, 300, -0.5, 0.01, 0.03});
    // Starts the flash at its first frame, wherever the fade stopped.
    frame = 0;
    line("Flash", nsPerPixel([&] {
             flash.apply(frame, target, canvas);
             frame = frame + 1 < flash.length() ? frame + 1 : 0;
             keep(target);
         }, pixels, minMs));
    return out;
}
