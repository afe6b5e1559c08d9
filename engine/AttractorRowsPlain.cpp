// The attractor's step one pixel at a time: every processor's loop, and the
// reference the other variants are tested against.
#include "engine/AttractorPixels.h"
#include "engine/AttractorRows.h"
#include "engine/KernelChecks.h"

void attractorRowsPlain(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                        int32_t first, int32_t last) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    TILBEX_KERNEL_EXPECT(0 <= first && first <= last);
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* d = map + size_t(y) * size_t(width);
        attractorPixels(tables, d, d + width, bits + size_t(y) * size_t(pitch) + size_t(width) * 4);
    }
}
