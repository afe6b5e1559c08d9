#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/TickClock.h"

namespace {

// A loop that looks at the clock at the moments `looks` (the machine may
// be busy and look late), with a wake-up at `wake` (0: none), and the
// moments it ticked at.
std::vector<uint64_t> run(const std::vector<uint64_t>& looks, uint64_t wake) {
    TickClock clock;
    clock.startIn(0, 20);
    std::vector<uint64_t> ticks;
    for (uint64_t now : looks) {
        if (wake && now == wake) clock.wake(now);
        if (clock.due(now)) {
            clock.ticked(now, 20);
            ticks.push_back(now);
        }
    }
    return ticks;
}

std::vector<uint64_t> everyMs(uint64_t last) {
    std::vector<uint64_t> all;
    for (uint64_t t = 0; t <= last; ++t) all.push_back(t);
    return all;
}

TEST(TickClock, KeepsItsRhythmAndMakesNoTickUp) {
    struct Case {
        const char* what;
        std::vector<uint64_t> looks;
        uint64_t wake;
        std::vector<uint64_t> ticks;
    } cases[] = {
        {"on time", everyMs(100), 0, {20, 40, 60, 80, 100}},
        // A tick a little late keeps the ticks after it on their times.
        {"a little late", {20, 47, 60, 80}, 0, {20, 47, 60, 80}},
        // One late by more than an interval is not made up for: the two it
        // missed are gone, the next follows right after it and the rhythm
        // goes on from there.
        {"late by three ticks", {20, 95, 96, 100, 115, 116, 120, 136}, 0, {20, 95, 96, 116, 136}},
        // A wake-up ticks at once, and the ticks after it go on from it.
        {"woken between ticks", everyMs(100), 47, {20, 40, 47, 67, 87}},
        // A wake-up when a tick is due anyway adds none.
        {"woken on a tick", everyMs(70), 40, {20, 40, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.looks, c.wake), c.ticks) << c.what;
}

}  // namespace
