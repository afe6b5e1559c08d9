// The wave tables of the three SGA effects: a product of two slow sines
// (flares), a sine of a sine (boxes) and a sum of fifty sines of nearly equal
// periods (tessellated cells), each scaled to 0 .. 127 and tapered to 0 at both
// ends so that the waves repeat every 4096 pixels without a seam.
#include "engine/SgaWaveTable.h"

#include <cmath>

#include "engine/ToByte.h"

namespace {

double rawEntry(int32_t code, double i) {
    switch (code) {
    case 1:
        return std::sin(i * 0.004545454545454545) * std::sin(i * 0.005) * 64.0 + 63.0;
    case 2:
        return std::sin(2.0 * std::sin(i * 0.005)) * 64.0 + 63.0;
    default: {
        // The divisors 50, 50.2, ... up to below 60: fifty terms.
        double sum = 0.0;
        for (double b = 50.0; b < 60.0; b += 0.2) sum += std::sin(i / b);
        return sum * 64.0 / 50.0 + 63.0;
    }
    }
}

}  // namespace

SgaWaveTable::SgaWaveTable(int32_t code) {
    for (uint32_t i = 0; i < kSize; ++i) entries_[i] = toByte(rawEntry(code, double(i)), ByteRule::Clamp);
    for (uint32_t i = 0; i < kSize / 2; ++i) {
        entries_[i] = uint8_t((entries_[i] * i) >> 11);
        entries_[kMask - i] = uint8_t((entries_[kMask - i] * i) >> 11);
    }
}

const SgaWaveTable* SgaWaveTable::forEffect(int32_t code) {
    // Each table is built by the first caller; the initialisation of a local
    // static is guarded, so a compile on another thread waits for it.
    switch (code) {
    case 1: {
        static const SgaWaveTable flares(1);
        return &flares;
    }
    case 2: {
        static const SgaWaveTable boxes(2);
        return &boxes;
    }
    case 3: {
        static const SgaWaveTable cells(3);
        return &cells;
    }
    default:
        return nullptr;
    }
}
