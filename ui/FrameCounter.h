#pragma once
#include <cstdint>

// The counter in the corner of the editor's preview: frames painted in the
// current run of the painting and, once a run has ended, the length of the
// last complete run: "1", "2", ... then "0/N", "1/N", ...
class FrameCounter {
public:
    // Enough for "4294967295/4294967295".
    static constexpr int kTextSize = 24;

    void painted() { ++frames_; }
    // The painting came to its end and starts again.
    void ended() {
        lastRun_ = frames_;
        frames_ = 0;
    }
    // Back to the first frame; the length of the last run stays.
    void rewind() { frames_ = 0; }
    // A new painting: nothing painted, no run ended.
    void reset() { frames_ = lastRun_ = 0; }

    uint32_t frames() const { return frames_; }
    uint32_t lastRun() const { return lastRun_; }
    // The counter as it is shown; NUL-terminated.
    void text(char (&out)[kTextSize]) const;

private:
    uint32_t frames_ = 0;
    uint32_t lastRun_ = 0;
};
