#pragma once
#include "engine/FlashChannel.h"
#include "engine/MatrixTransition.h"

// `flash`: each channel's gain from an initial to a finish luminosity through a peak.
class FlashTransition : public MatrixTransition {
public:
    FlashTransition(uint32_t length, const FlashChannel& red, const FlashChannel& green,
                    const FlashChannel& blue);
};
