#pragma once
// A 256-byte row held in four 64-byte registers, for the AVX-512 VBMI byte
// permutes that look up 64 bytes at once (two permutes, one per half of the
// row). Only for the builds that compile VBMI kernels (engine/KernelBuild.h).
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_VBMI
#include <immintrin.h>

#include <cstdint>

#define TILBEX_VBMI_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

struct RowRegisters {
    __m512i quarter[4];
};

TILBEX_VBMI_TARGET inline void loadRowRegisters(const uint8_t* row, RowRegisters& r) {
    for (int q = 0; q < 4; ++q) r.quarter[q] = _mm512_loadu_si512(row + 64 * q);
}
#endif
