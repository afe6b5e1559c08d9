#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/ToneRows.h"

struct CycleMultipliers;
struct AttractorLaneRows;
struct AttractorWindows;

// The frame loops of one instruction set, one row of a small table: the
// tone effects' lookups and multiplications (engine/ToneRows.h) and the
// attractor's lookups, its rows computed from the tables' multipliers and
// its per-pixel lanes (engine/AttractorRows.h, engine/AttractorLanes.h).
// Where a variant has no loop of its own for a job it names the one it runs
// (the VBMI row multiplies tone rows with AVX2), or null where the job is
// not done that way at all.
struct FrameKernels {
    // The tone frame looked up in the three 256-byte rows.
    using ToneLookUp = void (*)(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                                const uint8_t* red, const uint8_t* green, const uint8_t* blue);
    // The same frame from the rows' multipliers; false, writing nothing,
    // when they are outside what the loop multiplies (the frame is then
    // looked up).
    using ToneMultiply = bool (*)(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                                  const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                                  const ToneGains& gains);
    // One attractor step of rows first .. last - 1, looked up in the tables.
    using AttractorLookUp = void (*)(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t width,
                                     int32_t pitch, int32_t first, int32_t last);
    // The same step computed from the tables' multipliers.
    using AttractorMultiply = void (*)(const uint8_t* tables, const CycleMultipliers& m, const uint8_t* map,
                                       uint8_t* bits, int32_t width, int32_t pitch, int32_t first, int32_t last);
    // The same step from the map's windows of multipliers (engine/AttractorWindows.h).
    using AttractorWindowed = void (*)(const uint8_t* tables, const AttractorWindows& windows, const uint8_t* map,
                                       uint8_t* bits, int32_t width, int32_t pitch, int32_t first, int32_t last);
    // The same step from every pixel's multipliers laid out beforehand.
    using AttractorLanes = void (*)(const AttractorLaneRows& lanes, const uint8_t* tables, const uint8_t* map,
                                    uint8_t* bits, int32_t pitch, int32_t first, int32_t last);

    const char* name;
    bool (*runs)();  // whether this processor runs the row's loops
    ToneLookUp toneLookUp;
    ToneMultiply toneMultiply;          // null: tone frames are looked up
    AttractorLookUp attractorLookUp;
    AttractorMultiply attractorMultiply;  // null: the tables' multipliers are not used
    AttractorWindowed attractorWindowed;  // null: no windows are made
    AttractorLanes attractorLanes;        // null: no lanes are made
};

// The variants this build holds, plain first and each faster than the one
// before it; `count` gets how many.
const FrameKernels* frameKernelVariants(size_t& count);

// The fastest variant this processor runs, chosen once: the one place that
// decides which loops paint the frames.
const FrameKernels& frameKernels();
