/*
 * Clears the target on frame 0 alone and never reads the canvas.
 */
#include "engine/ClearTransition.h"

#include "buffers/Buffer.h"

void ClearTransition::apply(uint32_t frame, Buffer& target, Buffer&) {
    if (frame == 0) target.clear();
}
