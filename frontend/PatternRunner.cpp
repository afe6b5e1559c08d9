/*
 * Steps a pattern until the limit, its end or a false from the callback, whose frame still counts.
 */
#include "frontend/PatternRunner.h"

#include "engine/Pattern.h"

uint32_t playFrames(Pattern& pattern, uint32_t last, const std::function<bool(uint32_t)>& afterFrame) {
    uint32_t frame = 0;
    while (frame < last && pattern.advance()) {
        pattern.paint();
        ++frame;
        if (afterFrame && !afterFrame(frame)) break;
    }
    return frame;
}
