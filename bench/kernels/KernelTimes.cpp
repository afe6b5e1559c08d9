/*
 * Times five frame kernels on one canvas and target pair and returns the results as text. Each
 * kernel goes through timed(), which runs it in turns with a memcpy, and line() then appends its
 * medians to the output and keeps the memcpy figure for the closing summary. The kernels share the
 * two buffers, so their order matters: each starts from the pixels the one before it left.
 */
#include "bench/kernels/KernelTimes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/kernels/FramePair.h"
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

// Volatile, so the compiler can't drop the pixel reads that feed it.
volatile uint32_t gSink;

// Keeps the result of a kernel alive: one pixel of the buffer.
void keep(Buffer& buffer) {
    // Called inside the timed frame, so this lock and unlock count towards the kernel's time.
    PixelLock l;
    buffer.lock(l);
    if (l.bits) gSink = gSink + l.bits[0];
    buffer.unlock(l);
}

// A browser's clock is coarse (0.1 ms in Chromium without isolation): a turn
// there holds enough frames to take some milliseconds.
#ifdef __EMSCRIPTEN__
constexpr uint32_t kFramesPerTurn = 16;
#else
constexpr uint32_t kFramesPerTurn = 1;
#endif

// The kernel in turns with a memcpy of `canvas` into `target`
// (bench/kernels/FramePair.h) for at least `minMs` milliseconds.
bench::FramePair timed(const std::function<void()>& frame, Buffer& canvas, Buffer& target, uint32_t minMs) {
    bench::FramePair pair(canvas, target, kFramesPerTurn);
    // A pair without usable buffers has no turns, so its line prints zeros.
    if (!pair.valid()) return pair;
    pair.turn(frame);  // warm: the first turn also touches pages and tables
    bench::FramePair measured = pair.fresh();
    const auto start = std::chrono::steady_clock::now();
    // The time covers copies and frames together; even with minMs 0, five turns are run so the
    // median has something to work on.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(minMs) || measured.turns() < 5)
        measured.turn(frame);
    return measured;
}

}  // namespace

std::string kernelTimes(int32_t width, int32_t height, uint32_t minMs) {
    const Rect rect{0, 0, width, height};
    std::string out;
    std::vector<double> copies;
    auto line = [&](const char* name, const bench::FramePair& pair) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %.4f %.4f\n", name, pair.frameNsPerPixel(), pair.memcpyNsPerPixel());
        out += text;
        copies.push_back(pair.memcpyNsPerPixel());
    };

    DisplayBuffer target(rect);
    DisplayBuffer canvas(rect);
    FillPainter fill(0x336699);
    line("Fill", timed([&] { fill.paint(target); keep(target); }, canvas, target, minMs));

    const uint32_t w = uint32_t(width), h = uint32_t(height);
    const HarmonicParams p{{0.4, 900, 500, 30, -20}, 310, 170, 1.3, 230, 260, 0.9, 1.0};
    AttractorPainter attractor(1000, buildHarmonicMap(w, h, p), w, h, ColorAnimation{0.6, 1, 0, 1},
                               ColorAnimation{0.4, 2, 1, 1.5}, ColorAnimation{0.9, 0.5, 2, 0.7});
    // Run before the pair is timed, so the turns measure a picture already under way.
    for (int frame = 0; frame < 100; ++frame) attractor.paint(canvas);
    line("Attractor", timed([&] { attractor.paint(canvas); keep(canvas); }, canvas, target, minMs));

    SGAPainter sga(1000, 3);
    line("Sga", timed([&] { sga.paint(canvas); keep(canvas); }, canvas, target, minMs));

    // Must follow the attractor and the plasma, which paint over the canvas, and precede the two
    // effects that read it.
    bench::fillNoise(canvas);
    FadeOutTransition fade(200, FadeChannel{100, 0.5, 0.02}, FadeChannel{50, 0.2, 0.05}, FadeChannel{0, 0, 0});
    uint32_t frame = 0;
    line("FadeOut", timed([&] {
             fade.apply(frame, target, canvas);
             // Wraps to 0 after length() - 1, so the index stays in range however many turns run.
             frame = frame + 1 < fade.length() ? frame + 1 : 0;
             keep(target);
         }, canvas, target, minMs));

    FlashTransition flash(550, FlashChannel{1, 0, 500, 5, 0.01, 0.01}, FlashChannel{1, 0.3, 200, 2, 0.02, 0.01},
                          FlashChannel{1, 0, 300, -0.5, 0.01, 0.03});
    // The counter still holds the fade's position, which belongs to another length.
    frame = 0;
    line("Flash", timed([&] {
             flash.apply(frame, target, canvas);
             frame = frame + 1 < flash.length() ? frame + 1 : 0;
             keep(target);
         }, canvas, target, minMs));

    // The memcpy of the canvas: the middle of the kernels' own.
    std::sort(copies.begin(), copies.end());
    // Five kernels give five copies, so index 5 / 2 = 2 is the true median and one disturbed copy
    // can't shift it far.
    char text[64];
    std::snprintf(text, sizeof text, "Memcpy %.4f %.4f\n", copies[copies.size() / 2], copies[copies.size() / 2]);
    return text + out;
}
