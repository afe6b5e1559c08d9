#pragma once
#include <cstdint>

class SgaWaveTable;

// The drift of the six SGA wave offsets, shared by every SGA painter of the
// process: each painter goes on where the last one left it. Used only by the
// thread that steps patterns.
struct SgaMotion {
    // phase 0..2: horizontal offsets of blue, green, red; 3..5: vertical ones.
    int32_t phase[6] = {};
    // positions in the wave table from which the drift of each phase is read
    int32_t cursor[6] = {};

    // Moves the phases by the entries under the cursors, then the cursors.
    void advance(const SgaWaveTable& table);

    static SgaMotion& instance();
};
