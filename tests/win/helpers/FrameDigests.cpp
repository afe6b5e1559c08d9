// Prints a digest of chosen frames of every painting of the module's
// collection, made as `tilbex render N --size WxH --seed S --frame F` makes
// them natively: the random generator set to the seed, the painting compiled
// for a memory canvas of that size, then advanced and painted frame by frame.
// The Windows suite compares the lines with the native tool's pictures, so
// that both modules paint byte for byte what the tool paints.
// Usage: FrameDigests WxH SEED FRAME...
// Prints one line per painting and frame: "NUMBER FRAME DIGEST", the digest
// the CRC-32 (zlib's) of the frame's red, green and blue bytes row by row,
// as a PPM of the frame holds them (of the last frame painted when the
// painting ended sooner); "NUMBER 0 failed" when it could not be made.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "collection/Museum.h"
#include "collection/win/ModuleScripts.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "engine/SgaMotion.h"
#include "script/Template.h"

namespace {

// The catalog numbers of the walk and of the random picture: they paint
// other paintings, each of which is digested on its own.
constexpr uint32_t kWalk = 0;
constexpr uint32_t kRandomPicture = 1;

uint32_t crcTable[256];

void makeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

uint32_t frameDigest(DisplayBuffer& buffer) {
    PixelLock pixels;
    buffer.lock(pixels);
    uint32_t crc = 0xFFFFFFFFu;
    for (int32_t y = 0; pixels.bits && y < pixels.height; ++y) {
        const uint8_t* p = pixels.bits + size_t(y) * size_t(pixels.pitch);
        for (int32_t x = 0; x < pixels.width; ++x, p += 4) {
            // Stored blue, green, red, unused; digested as red, green, blue.
            const uint8_t rgb[3] = {p[2], p[1], p[0]};
            for (uint8_t byte : rgb) crc = crcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
        }
    }
    buffer.unlock(pixels);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc < 4 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::printf("usage: FrameDigests WxH SEED FRAME...\n");
        return 2;
    }
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    std::vector<uint32_t> frames;
    for (int i = 3; i < argc; ++i) frames.push_back(static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    makeCrcTable();
    ModuleScripts::install(GetModuleHandleA(nullptr));

    // The paintings' numbers first: the tool sets the seed before it reads
    // the collection, and so does each painting here.
    std::vector<uint32_t> numbers;
    Museum* museum = Museum::instance();
    for (uint32_t position = 0; position < museum->count(); ++position) {
        Template* painting = museum->at(position);
        if (!painting || !painting->isEnabled()) continue;
        const uint32_t number = painting->catalogNumber();
        if (number != kWalk && number != kRandomPicture) numbers.push_back(number);
    }
    for (uint32_t number : numbers) {
        Museum::release();
        Random::setState(seed);
        // The SGA waves drift on from painting to painting within a process;
        // the tool starts each painting in a process of its own, from rest.
        SgaMotion::instance() = SgaMotion{};
        Template* painting = Museum::instance()->find(number);
        DisplayBuffer buffer(Rect{0, 0, width, height});
        std::unique_ptr<Pattern> pattern(painting ? painting->createPattern(buffer) : nullptr);
        if (!pattern) {
            std::printf("%u 0 failed\n", number);
            continue;
        }
        uint32_t frame = 0;
        for (uint32_t wanted : frames) {
            while (frame < wanted && pattern->advance()) {
                pattern->paint();
                ++frame;
            }
            // A painting that ended sooner shows its last frame, as the tool
            // writes it.
            std::printf("%u %u %08x\n", number, wanted, frameDigest(buffer));
        }
        std::fflush(stdout);
    }
    Museum::release();
    return 0;
}
