#pragma once
// The attractor's step of 16 pixels' channel values in AVX-512 byte
// arithmetic, shared by the VBMI loops (engine/AttractorRowsVbmi.cpp,
// engine/AttractorWindowsVbmi.cpp).
#include "engine/RowRegisters.h"

#ifdef TILBEX_KERNELS_VBMI

// Hides a constant's value from the compiler, so that it stays in its
// register: left to itself GCC 12 builds each broadcast constant again from
// an immediate in every group of pixels (a move to a general register and a
// broadcast from it, seven a run of 64 pixels in the windowed loop, which
// then took 1.85x a memcpy of a 1920 x 1080 canvas on one core against
// 1.72x with them kept, alternated, medians of 7, load 3-4).
TILBEX_VBMI_TARGET inline __m512i keptConstant(__m512i c) {
    __asm__("" : "+v"(c));
    return c;
}

// The constants of cycleSteps, made once per call of a loop.
struct StepConstants {
    __m512i one, two, ones;
    __m512i oddBits;   // bit 0 of blue, green and red
    __m512i topBias;   // u - 253 of blue, green and red, 0 of byte 3
    __m512i evenBits;  // bits 1 .. 7 of blue, green and red

    TILBEX_VBMI_TARGET static StepConstants make() {
        return StepConstants{keptConstant(_mm512_set1_epi8(1)),
                             keptConstant(_mm512_set1_epi8(2)),
                             keptConstant(_mm512_set1_epi8(char(0xFF))),
                             keptConstant(_mm512_set1_epi32(0x00010101)),
                             keptConstant(_mm512_set1_epi32(int(0xFFFDFDFDu))),
                             keptConstant(_mm512_set1_epi32(0x00FEFEFE))};
    }
};

// cycleStep of the blue, green and red bytes of 16 pixels, q being the
// products beside them, in saturating byte arithmetic. An odd v is first
// turned over (u = 255 - v, even like every even v), so that both branches
// become one climb: an even v climbs to (v + 1 + max(q, 2)) rounded down to
// even, and a turned odd one to (u + q + 2) rounded down to even, both
// (u + max(q, 1) + 1 + odd) rounded down, at most 254; u = 254 (v 254 and 1)
// keeps the saturated 255 (u - 253 is 1 there, 0 below), and odd values are
// turned back. Byte 3 is in neither and comes out 0. Nine instructions where
// the two branches computed apart and blended took twelve.
TILBEX_VBMI_TARGET inline __m512i cycleSteps(__m512i v, __m512i q, const StepConstants& k) {
    const __mmask64 odd = _mm512_test_epi8_mask(v, k.oddBits);
    const __m512i u = _mm512_mask_sub_epi8(v, odd, k.ones, v);
    // 1 where u is 254; byte 3 (up to 255) gives 0.
    const __m512i top = _mm512_subs_epu8(u, k.topBias);
    const __m512i climb = _mm512_adds_epu8(_mm512_max_epu8(q, k.one), _mm512_mask_blend_epi8(odd, k.one, k.two));
    const __m512i s = _mm512_adds_epu8(u, climb);
    const __m512i even = _mm512_ternarylogic_epi32(s, top, k.evenBits, 0xE0);  // s & (top | C)
    return _mm512_mask_sub_epi8(even, odd, k.ones, even);
}

#endif
