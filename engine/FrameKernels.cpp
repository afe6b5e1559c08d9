/*
 * Holds the frame loops compiled into this build in one table and picks the last entry whose
 * processor test passes. The order of the table is therefore the order of preference. The choice
 * is made on the first request and kept.
 */
#include "engine/FrameKernels.h"

#include "engine/AttractorRows.h"
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"
#include "engine/ProcessorFeatures.h"

namespace {

bool always() { return true; }

#ifdef TILBEX_KERNELS_VBMI
// The VBMI row looks tone rows up with VBMI and multiplies them with
// AVX-512; it gathers the attractor's rows with AVX2 where they have no
// multipliers.
bool hasAvx2AndVbmi() { return processorHasAvx2() && processorHasVbmi(); }
#endif

const FrameKernels kVariants[] = {
    {"plain", &always, &toneRowsPlain, nullptr, &attractorRowsPlain, nullptr, nullptr, nullptr},
#ifdef TILBEX_KERNELS_AVX2
    {"AVX2", &processorHasAvx2, &toneRowsAvx2Lookup, &toneRowsAvx2Multiply, &attractorRowsAvx2, nullptr, nullptr,
     nullptr},
#endif
#ifdef TILBEX_KERNELS_VBMI
    {"AVX-512 VBMI", &hasAvx2AndVbmi, &toneRowsVbmi, &toneRowsAvx512Multiply, &attractorRowsAvx2,
     &attractorRowsVbmi, &attractorWindowsVbmi, nullptr},
#endif
#ifdef TILBEX_KERNELS_WASM
    {"WebAssembly SIMD", &always, &toneRowsPlain, &toneRowsWasmMultiply, &attractorRowsPlain, nullptr,
     nullptr, &attractorLanesWasm},
#endif
};

constexpr size_t kVariantCount = sizeof kVariants / sizeof kVariants[0];

const FrameKernels& fastestThatRuns() {
    // Entry 0 is taken without being tested, so there is a result on every processor. With three
    // entries built and only AVX2 present, i goes from 2 to 1 and stops.
    size_t i = kVariantCount - 1;
    while (i > 0 && !kVariants[i].runs()) --i;
    return kVariants[i];
}

}  // namespace

const FrameKernels* frameKernelVariants(size_t& count) {
    count = kVariantCount;
    return kVariants;
}

const FrameKernels& frameKernels() {
    // Initialised once even when several threads ask first; it refers into the table, without a
    // copy.
    static const FrameKernels& chosen = fastestThatRuns();
    return chosen;
}
