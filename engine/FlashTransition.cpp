/*
 * Builds one gain table per channel; below three frames the tables are null and nothing is drawn.
 */
#include "engine/FlashTransition.h"

FlashTransition::FlashTransition(uint32_t length, const FlashChannel& red, const FlashChannel& green,
                                 const FlashChannel& blue)
    : MatrixTransition(length, buildFlashTable(length, red), buildFlashTable(length, green),
                       buildFlashTable(length, blue)) {}
