#include "frontend/Progress.h"

#include <cstdio>

#include <unistd.h>

namespace {
// Renders of fewer frames are quick: they show nothing.
constexpr uint32_t kLongRender = 100;
constexpr std::chrono::milliseconds kEvery{200};
}  // namespace

Progress::Progress(uint32_t total)
    : terminal_(total >= kLongRender && ::isatty(2) == 1), total_(total), start_(Clock::now()), next_(start_) {}

Progress::~Progress() {
    // The line is cleared, so that what follows starts on a clean line.
    if (shown_) std::fputs("\r\033[K", stderr);
}

void Progress::frameDone(uint32_t frame) {
    if (!terminal_) return;
    Clock::time_point now = Clock::now();
    if (now < next_) return;
    next_ = now + kEvery;
    double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\r\033[Kframe %u of %u, %.1f frames a second", frame, total_,
                 seconds > 0 ? frame / seconds : 0.0);
    std::fflush(stderr);
    shown_ = true;
}
