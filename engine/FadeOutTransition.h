#pragma once
#include "engine/FadeChannel.h"
#include "engine/MatrixTransition.h"

// `fade-out`: each channel from its own colour to black, with an optional swell.
class FadeOutTransition : public MatrixTransition {
public:
    FadeOutTransition(uint32_t length, const FadeChannel& red, const FadeChannel& green,
                      const FadeChannel& blue);
};
