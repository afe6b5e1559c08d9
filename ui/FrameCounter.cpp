/*
 * Formats the frame count, adding the last run's length when it is not zero.
 */
#include "ui/FrameCounter.h"

#include <cstdio>

void FrameCounter::text(char (&out)[kTextSize]) const {
    if (lastRun_)
        std::snprintf(out, sizeof out, "%u/%u", unsigned(frames_), unsigned(lastRun_));
    else
        std::snprintf(out, sizeof out, "%u", unsigned(frames_));
}
