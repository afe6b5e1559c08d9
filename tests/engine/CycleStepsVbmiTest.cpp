// The VBMI loops' byte arithmetic of the attractor's step against
// cycleStep's formula for every channel value, every product q it can have
// (q < v), and every byte 3, which must come out 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/CycleStepsVbmi.h"
#include "engine/ProcessorFeatures.h"

#ifdef TILBEX_KERNELS_VBMI
namespace {

// cycleStep with the product given.
uint8_t stepOf(uint32_t v, uint32_t q) {
    const uint32_t w1 = v + 1;
    if ((v & 1) == 0) return uint8_t(std::min((w1 + std::max(q, 2u)) & ~1u, std::max(w1, 254u)));
    const uint32_t x = w1 - q;
    return uint8_t(std::min((x > 3 ? x - 3 : 0) | 1u, v - 1));
}

TILBEX_VBMI_TARGET void stepsOf(const uint8_t* v, const uint8_t* q, uint8_t* out) {
    _mm512_storeu_si512(out, cycleSteps(_mm512_loadu_si512(v), _mm512_loadu_si512(q), StepConstants::make()));
}

TEST(CycleStepsVbmi, EveryValueAndProduct) {
    if (!processorHasVbmi()) GTEST_SKIP() << "this processor has no AVX-512 VBMI";
    for (uint32_t v = 0; v < 256; ++v)
        for (uint32_t q0 = 0; q0 < std::max(v, 1u); q0 += 16) {
            uint8_t pixels[64], products[64], out[64];
            for (uint32_t i = 0; i < 64; ++i) {
                const bool alpha = i % 4 == 3;
                pixels[i] = uint8_t(alpha ? 251 + i / 16 : v);  // byte 3 up to 254
                products[i] = uint8_t(std::min(q0 + i / 4, std::max(v, 1u) - 1));
            }
            stepsOf(pixels, products, out);
            for (uint32_t i = 0; i < 64; ++i)
                ASSERT_EQ(out[i], i % 4 == 3 ? 0 : stepOf(v, products[i])) << "v " << v << " q " << int(products[i]);
        }
}

}  // namespace
#endif
