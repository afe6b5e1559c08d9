/*
 * Holds the fixed table of frame styles and turns a passport's frame number into an index for it;
 * `forFrame` yields 0 to 2, which `style` accepts unchanged.
 */
#include "exhibition/FrameStyle.h"

namespace {

// Per style, in the order of FrameStyle::Piece.
const FrameStyle kStyleTable[FrameStyle::kStyles] = {
    {{{8465, 73, 200}, {8466, 71, 200}, {8467, 142, 72}, {8468, 142, 70},
      {8469, 73, 72}, {8471, 71, 72}, {8470, 73, 70}, {8472, 71, 70}, {8464, 150, 230}}},
    {{{8481, 65, 59}, {8482, 73, 59}, {8483, 128, 67}, {8484, 128, 72},
      {8485, 65, 67}, {8487, 73, 67}, {8486, 65, 72}, {8488, 73, 72}, {8480, 200, 135}}},
    {{{8497, 69, 184}, {8498, 72, 184}, {8499, 230, 70}, {8500, 230, 73},
      {8501, 69, 70}, {8503, 72, 70}, {8502, 69, 73}, {8504, 72, 73}, {8496, 85, 85}}},
};

}  // namespace

const FrameStyle& FrameStyle::style(int index) {
    // An index outside the table, negative or too high, falls back to style 0, not to the nearest
    // style.
    if (index < 0 || index >= kStyles) index = 0;
    return kStyleTable[index];
}

int FrameStyle::forFrame(int32_t frame) {
    if (frame < 1) frame = 1;
    if (frame > 3) frame = 3;
    return frame - 1;
}
