#pragma once
#include <cstdint>

// Bitmap resources of the show, by the ids that bind on Windows.
enum : uint32_t {
    kBackgroundBitmap = 4097,  // 150 x 150, green texture, opaque
    kLogoBitmap = 4100,        // 213 x 50, the maker's logo, key colour kKeyColour
    kLoadingBitmap = 8203,     // 154 x 91, white ornament on black
    kNoPictureBitmap = 8204,   // 77 x 76, red ring with a cross on black
};

// Pixels of this colour are transparent in pictures drawn with a key colour: RGB(46, 130, 0).
constexpr uint32_t kKeyColour = 0x2E8200;
