/*
 * Declares the row loops that fill the kernel table, so each signature has to match a function
 * pointer type of FrameKernels. Tone loops take a whole frame by width, height and pitch, while
 * attractor loops take a band of rows, so one step can be done in several calls. A loop that
 * returns bool may turn the frame down, and the same three rows then serve for a lookup instead.
 */
#pragma once
// Every variant's frame loops, each defined in the file named after its
// instruction set (engine/ToneRowsAvx2Lookup.cpp and so on) and only in the
// builds that compile it (engine/KernelBuild.h); the table of
// engine/FrameKernels.cpp refers to what is built.
#include <cstdint>

#include "engine/ToneRows.h"

// The loops take these by reference only, so the declarations are enough here.
struct AttractorLaneRows;
struct AttractorWindows;
struct CycleMultipliers;

void toneRowsAvx2Lookup(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                        const uint8_t* red, const uint8_t* green, const uint8_t* blue);
bool toneRowsAvx2Multiply(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                          const uint8_t* red, const uint8_t* green, const uint8_t* blue, const ToneGains& gains);
bool toneRowsAvx512Multiply(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                            const uint8_t* red, const uint8_t* green, const uint8_t* blue, const ToneGains& gains);
void toneRowsVbmi(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                  const uint8_t* red, const uint8_t* green, const uint8_t* blue);
bool toneRowsWasmMultiply(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                          const uint8_t* red, const uint8_t* green, const uint8_t* blue, const ToneGains& gains);

void attractorRowsAvx2(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                       int32_t first, int32_t last);
void attractorRowsVbmi(const uint8_t* tables, const CycleMultipliers& m, const uint8_t* map, uint8_t* bits,
                       int32_t width, int32_t pitch, int32_t first, int32_t last);
void attractorWindowsVbmi(const uint8_t* tables, const AttractorWindows& windows, const uint8_t* map, uint8_t* bits,
                          int32_t width, int32_t pitch, int32_t first, int32_t last);
// Takes no width, unlike the three attractor loops above, so it fits only the table's
// attractorLanes slot.
void attractorLanesWasm(const AttractorLaneRows& lanes, const uint8_t* tables, const uint8_t* map, uint8_t* bits,
                        int32_t pitch, int32_t first, int32_t last);
