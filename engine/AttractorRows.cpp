// The attractor's step by the fastest loops this processor runs
// (engine/FrameKernels.h): computed from the tables' multipliers where the
// variant can, else looked up.
#include "engine/AttractorRows.h"

#include "engine/FrameKernels.h"

void attractorRows(const uint8_t* tables, const CycleMultipliers* multipliers, const AttractorWindows* windows,
                   const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch, int32_t first, int32_t last) {
    const FrameKernels& k = frameKernels();
    if (windows && k.attractorWindowed)
        return k.attractorWindowed(tables, *windows, map, bits, width, pitch, first, last);
    if (multipliers && k.attractorMultiply)
        return k.attractorMultiply(tables, *multipliers, map, bits, width, pitch, first, last);
    k.attractorLookUp(tables, map, bits, width, pitch, first, last);
}
