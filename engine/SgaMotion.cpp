#include "engine/SgaMotion.h"

#include "engine/SgaWaveTable.h"

namespace {

// The phases only matter modulo 4096; they wrap instead of overflowing.
int32_t moved(int32_t value, int32_t by) { return int32_t(uint32_t(value) + uint32_t(by)); }

}  // namespace

void SgaMotion::advance(const SgaWaveTable& t) {
    phase[0] = moved(phase[0], 16 - (t[uint32_t(cursor[0])] >> 2));
    phase[1] = moved(phase[1], (t[uint32_t(cursor[1])] >> 2) - 16);
    phase[2] = moved(phase[2], 16 - (t[uint32_t(cursor[2])] >> 2));
    phase[3] = moved(phase[3], 16 - (t[uint32_t(cursor[3])] >> 2));
    phase[4] = moved(phase[4], (t[uint32_t(cursor[4])] >> 2) - 16);
    phase[5] = moved(phase[5], (t[uint32_t(cursor[5])] >> 2) - 16);
    static const int32_t kSteps[6] = {7, 6, 5, 7, 5, 8};
    for (int n = 0; n < 6; ++n) {
        // A cursor past the end starts again at 0, not at its remainder.
        cursor[n] += kSteps[n];
        if (cursor[n] > int32_t(SgaWaveTable::kMask) || cursor[n] < 0) cursor[n] = 0;
    }
}

SgaMotion& SgaMotion::instance() {
    static SgaMotion motion;
    return motion;
}
