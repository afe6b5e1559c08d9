#pragma once
#include "engine/Pattern.h"
#include "ui/FrameCounter.h"

// One frame of an editor's preview: the painting's next frame painted and
// counted, or, at its end, the painting started again and its run counted.
inline void stepPreview(Pattern& pattern, FrameCounter& counter) {
    if (pattern.advance()) {
        counter.painted();
        pattern.paint();
    } else {
        counter.ended();
        pattern.restart();
    }
}
