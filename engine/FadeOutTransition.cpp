/*
 * Turns each channel's fade parameters into a table for the base class, adding no state.
 */
#include "engine/FadeOutTransition.h"

// All three tables are built from the same length the base receives.
FadeOutTransition::FadeOutTransition(uint32_t length, const FadeChannel& red, const FadeChannel& green,
                                     const FadeChannel& blue)
    : MatrixTransition(length, buildFadeTable(length, red), buildFadeTable(length, green),
                       buildFadeTable(length, blue)) {}
