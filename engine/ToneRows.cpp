// The tone frame by the fastest loops this processor runs
// (engine/FrameKernels.h): multiplied where the rows have multipliers the
// variant multiplies, else looked up.
#include "engine/ToneRows.h"

#include "engine/FrameKernels.h"

void toneRows(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch, const uint8_t* red,
              const uint8_t* green, const uint8_t* blue, const ToneGains* gains) {
    const FrameKernels& k = frameKernels();
    if (gains && k.toneMultiply && k.toneMultiply(from, to, width, height, pitch, red, green, blue, *gains)) return;
    k.toneLookUp(from, to, width, height, pitch, red, green, blue);
}
