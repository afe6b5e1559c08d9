#pragma once
#include <cstdint>

// The process-wide random generator: a linear congruential generator whose
// draws are 15-bit numbers. Script random forms, the random playlist and the
// exhibition's canvas layout all draw from it.
class Random {
public:
    static constexpr uint32_t kMultiplier = 214013u;
    static constexpr uint32_t kIncrement = 2531011u;
    static constexpr int kMax = 32767;

    // The next number from 0 to 32767.
    static int next();
    static uint32_t state();
    // Sets the state, for reproducible runs.
    static void setState(uint32_t state);
    // Seeds from a time given as 100-nanosecond intervals since 1 January 1601 (UTC):
    // the state becomes the exclusive-or of the high and low 32-bit halves.
    static void seedFromFileTime(uint64_t fileTime);
    // Seeds from the current time of the system clock.
    static void seedFromClock();
    // The current time as 100-nanosecond intervals since 1 January 1601 (UTC).
    static uint64_t currentFileTime();
};
