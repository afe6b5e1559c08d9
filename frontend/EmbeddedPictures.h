#pragma once
#include <cstdint>

// One bitmap file of the show, compiled into the program by the build.
struct EmbeddedPicture {
    uint32_t bitmapId;
    const unsigned char* bytes;
    uint32_t size;
};

// Every embedded picture, ended by an entry with no bytes.
extern const EmbeddedPicture kEmbeddedPictures[];

// The module's icon file (.ico, icon 100), for the window; size 0 when the build had none.
extern const unsigned char kEmbeddedIcon[];
extern const uint32_t kEmbeddedIconSize;
