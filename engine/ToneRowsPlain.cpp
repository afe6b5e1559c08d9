// The tone frame one pixel at a time: every processor's loop, and the
// reference the other variants are tested against.
#include "engine/KernelChecks.h"
#include "engine/TonePixels.h"
#include "engine/ToneRows.h"

void toneRowsPlain(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                   const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    TILBEX_KERNEL_EXPECT(height >= 0);
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) tonePixels(from, to, width, red, green, blue);
}
