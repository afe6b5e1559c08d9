#pragma once
#include <cstdint>

// The passport of a painting: what the museum shows about it and how its
// canvas is laid out. Filled from the records at the top of its script.
struct Passport {
    static constexpr int kTitleSize = 64;
    static constexpr int kDerivationSize = 64;
    static constexpr int kNotesSize = 256;

    uint32_t catalog = 0;     // "catalog#"
    int32_t tag = 0;          // "tag"; kept, read by nobody
    char title[kTitleSize] = {};
    char derivation[kDerivationSize] = {};
    char notes[kNotesSize] = {};
    double proportion = 0.0;  // canvas width / height; 0 fits any proportion
    double scale = 0.0;       // canvas diagonal in canvas units; 0 = the buffer's diagonal in pixels
    int32_t frame = 0;        // frame style

    // Whether it names a painting that may be shown: 0 to 15 are the
    // playlists' numbers, and a painting without a title cannot be listed.
    bool namesAPainting() const { return catalog >= 16 && title[0] != '\0'; }
};
