#pragma once
#include <cstdint>

#include "ui/DisplayScale.h"

// The notes strip above the script slides in and out: each step of its
// 20 ms timer covers three quarters of the remaining distance, and at least
// one pixel. From 0 to 40 it shows 30, 37, 39 and 40 pixels.
namespace NotesSlide {

constexpr uint32_t kStepMs = 20;

// The height after one step from `height` towards `target`.
int32_t step(int32_t height, int32_t target);

// The strip's height for a text measured `textBottom` pixels down from the
// strip's top (measured from 3 pixels down): the text and 12 pixels, at
// 96 dpi; both margins grow with `scale`.
inline int32_t heightFor(int32_t textBottom, DisplayScale scale = DisplayScale()) {
    return textBottom + scale.of(9);
}

}  // namespace NotesSlide
