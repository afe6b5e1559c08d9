/*
 * Each answer is kept in a function-local static, initialised on the first call even when threads
 * race; without TILBEX_KERNELS_AVX2 both are false.
 */
#include "engine/ProcessorFeatures.h"

#include "engine/KernelBuild.h"

bool processorHasAvx2() {
#ifdef TILBEX_KERNELS_AVX2
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

bool processorHasVbmi() {
#ifdef TILBEX_KERNELS_AVX2
    // One missing extension of the three makes this false, even with AVX2 present.
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
#else
    return false;
#endif
}
