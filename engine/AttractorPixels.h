#pragma once
// What every attractor kernel shares: the pixels of a row stepped one at a
// time, from the end of the row backward (the canvas is the map mirrored),
// map values forward.
#include <cstdint>
#include <cstring>

#include "engine/AttractorRows.h"

inline void attractorPixels(const uint8_t* tables, const uint8_t* d, const uint8_t* end, uint8_t* px) {
    for (; d != end; ++d) {
        px -= 4;
        const uint32_t w = attractorPixel(tables, *d, px);
        std::memcpy(px, &w, 4);
    }
}
