/*
 * Asks the compiler's processor query on the first call and keeps the answer in a function static;
 * builds without that query answer false.
 */
#include "engine/ProcessorFeatures.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define TILBEX_ASK_PROCESSOR 1
#endif

bool processorHasAvx2() {
#ifdef TILBEX_ASK_PROCESSOR
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

bool processorHasVbmi() {
#ifdef TILBEX_ASK_PROCESSOR
    // All three sets must be present; VBMI alone is not enough.
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
#else
    return false;
#endif
}
