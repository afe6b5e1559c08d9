/*
 * Computes one step of a slide from its arguments alone.
 */
#include "ui/NotesSlide.h"

int32_t NotesSlide::step(int32_t height, int32_t target) {
    if (height == target) return height;
    int32_t d = int32_t((int64_t(target) - height) * 3 / 4);  // truncated towards zero
    // A distance of 1 gives 3 / 4 = 0, which would stall the slide.
    if (d == 0) d = target > height ? 1 : -1;
    return height + d;
}
