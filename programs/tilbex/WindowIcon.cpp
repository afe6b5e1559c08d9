/*
 * Picks one picture out of the bytes of an icon file and turns it into top-down pixels. fromIco
 * first scans the directory for the best square 32-bit entry, then checks that entry's bitmap
 * header against it before copying any rows. Each failed check returns the still empty icon, so
 * width 0 means there is no picture. builtIn runs the embedded icon through the same path.
 */
#include "programs/tilbex/WindowIcon.h"

#include <cstdlib>

#include "frontend/EmbeddedPictures.h"

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

}  // namespace

WindowIcon WindowIcon::fromIco(const uint8_t* bytes, uint32_t size, int32_t wanted) {
    WindowIcon out;
    // ICONDIR: reserved 0, type 1, count; then 16 bytes per picture.
    if (!bytes || size < 6 || le16(bytes) != 0 || le16(bytes + 2) != 1) return out;
    const uint32_t count = le16(bytes + 4);
    if (size < 6 + 16 * count) return out;
    int best = -1;
    int32_t bestSide = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + 6 + 16 * i;
        // The side is stored in one byte, so 256 is written as 0.
        const int32_t side = e[0] ? e[0] : 256;
        if (le16(e + 6) != 32 || e[0] != e[1]) continue;
        // With 32 wanted, sides 24 and 40 are both 8 away and 40 wins.
        const bool closer = best < 0 || std::abs(side - wanted) < std::abs(bestSide - wanted) ||
                            (std::abs(side - wanted) == std::abs(bestSide - wanted) && side > bestSide);
        if (closer) {
            best = int(i);
            bestSide = side;
        }
    }
    if (best < 0) return out;
    const uint8_t* e = bytes + 6 + 16 * uint32_t(best);
    const uint32_t length = le32(e + 8), offset = le32(e + 12);
    // The offset is tested first so that size - offset cannot wrap; 40 bytes are needed for the
    // header reads below.
    if (offset > size || length > size - offset || length < 40) return out;
    // A BITMAPINFOHEADER of the colour picture and its mask, stacked: twice the height.
    const uint8_t* header = bytes + offset;
    const uint32_t headerSize = le32(header);
    const int32_t w = int32_t(le32(header + 4)), h2 = int32_t(le32(header + 8));
    // A PNG picture stops here too, since its signature does not read as these header fields.
    if (headerSize < 40 || w != bestSide || h2 != 2 * bestSide || le16(header + 14) != 32) return out;
    const uint64_t rowBytes = uint64_t(w) * 4;
    if (headerSize + rowBytes * uint64_t(w) > length) return out;
    out.width = w;
    out.height = w;
    out.pixels.resize(size_t(w) * size_t(w));
    const uint8_t* rows = header + headerSize;
    for (int32_t y = 0; y < w; ++y) {
        const uint8_t* row = rows + uint64_t(w - 1 - y) * rowBytes;  // bottom-up
        // The bytes lie blue, green, red, alpha, which read little-endian give 0xAARRGGBB.
        for (int32_t x = 0; x < w; ++x) out.pixels[size_t(y) * size_t(w) + size_t(x)] = le32(row + 4 * x);
    }
    return out;
}

WindowIcon WindowIcon::builtIn() { return fromIco(kEmbeddedIcon, kEmbeddedIconSize, 32); }
