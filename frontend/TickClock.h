#pragma once
#include <algorithm>
#include <cstdint>

// The clock of a show's timer, in the milliseconds of whatever clock the
// loop reads: when the next tick is due. As with a window timer, a late
// tick is not made up for: the next one is due an interval after the one
// that was due, or right after the late one when that is already past.
//
// A wake-up (a painting that finished compiling between two ticks, the
// first frame of a painting that has just gone on show) makes a tick due at
// once; the ticks after it keep the interval from there, so the painting
// runs at its pace from its first frame on.
class TickClock {
public:
    uint64_t next() const { return next_; }
    bool due(uint64_t now) const { return now >= next_; }

    // The next tick `ms` from `now` (0: at once).
    void startIn(uint64_t now, uint32_t ms) { next_ = now + ms; }
    // A tick is made at `now`: the one after it is due `interval` after
    // the one that was due. Called as the tick begins, so that the tick may
    // still move the clock (a wake-up, a new start).
    void ticked(uint64_t now, uint32_t interval) {
        next_ += interval;
        if (next_ <= now) next_ = now + 1;
    }
    // A tick is due at once, unless one is already due.
    void wake(uint64_t now) { next_ = std::min(next_, now); }

private:
    uint64_t next_ = 0;
};
