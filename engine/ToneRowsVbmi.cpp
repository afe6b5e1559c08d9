// The tone frame looked up with the byte permutes of AVX-512 VBMI (64-bit
// builds only: the three rows take 12 registers, a 32-bit build has 8), 16
// pixels at a time as they lie: each channel's row is four registers, and
// its bytes are looked up in place, the low and the high half of the row
// under masks of the bytes of that channel whose top bit is clear or set;
// byte 3 is in no mask and comes out 0. Measured at 1280 x 720 on one core:
// 0.41-0.43 ns a pixel, where AVX2's shuffles take 0.92 and the rows
// multiplied 0.31-0.33, about a memcpy of the canvas. Rows that are gains
// are multiplied with AVX2 (engine/ToneRowsAvx2Multiply.cpp).
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_VBMI
#include "engine/KernelChecks.h"
#include "engine/RowRegisters.h"
#include "engine/TonePixels.h"

namespace {

using Row = RowRegisters;

TILBEX_VBMI_TARGET inline __m512i lookUpIn(const Row& r, __m512i v, __mmask64 channel, __mmask64 high) {
    return _mm512_or_si512(_mm512_maskz_permutex2var_epi8(channel & ~high, r.quarter[0], v, r.quarter[1]),
                           _mm512_maskz_permutex2var_epi8(channel & high, r.quarter[2], v, r.quarter[3]));
}

}  // namespace

TILBEX_VBMI_TARGET void toneRowsVbmi(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                                     const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    TILBEX_KERNEL_EXPECT_ROWS(width, pitch);
    Row r, g, b;
    loadRowRegisters(red, r);
    loadRowRegisters(green, g);
    loadRowRegisters(blue, b);
    const __mmask64 blueBytes = 0x1111111111111111ull, greenBytes = blueBytes << 1, redBytes = blueBytes << 2;
    for (int32_t y = 0; y < height; ++y, from += pitch, to += pitch) {
        const uint8_t* s = from;
        uint8_t* d = to;
        int32_t x = 0;
        for (; x + 16 <= width; x += 16, s += 64, d += 64) {
            const __m512i v = _mm512_loadu_si512(s);
            const __mmask64 high = _mm512_movepi8_mask(v);
            const __m512i out = _mm512_ternarylogic_epi64(lookUpIn(b, v, blueBytes, high), lookUpIn(g, v, greenBytes, high),
                                                          lookUpIn(r, v, redBytes, high), 0xFE);
            _mm512_storeu_si512(d, out);
        }
        tonePixels(s, d, width - x, red, green, blue);
    }
}

#endif
