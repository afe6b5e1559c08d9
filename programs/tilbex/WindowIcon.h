#pragma once
#include <cstdint>
#include <vector>

// One picture of a Windows icon file, for the window of the show on Linux:
// the same artwork as the module's icon 100. Pixels are 0xAARRGGBB, rows top
// to bottom.
struct WindowIcon {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    // The picture of the icon file closest to `size` pixels (the larger one
    // on a tie) among its 32-bit ones; empty for a file that is not such an
    // icon, or is cut short.
    static WindowIcon fromIco(const uint8_t* bytes, uint32_t size, int32_t wanted);
    // The module's icon, built into the program.
    static WindowIcon builtIn();
};
