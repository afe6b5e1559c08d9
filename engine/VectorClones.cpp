/*
 * Holds the build choice that every TILBEX_VECTOR_FUNCTION dispatcher reads, and asks the
 * processor once which build it can run.
 */
#include "engine/VectorClones.h"

#if defined(TILBEX_VECTOR_BUILDS)
namespace vectorClones {

std::atomic<int> chosenBuild{-1};

Build fastestBuild() {
    static const Build fastest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")
                                     ? kAvx512
                                 : __builtin_cpu_supports("avx2") ? kAvx2
                                                                  : kBaseline;
    return fastest;
}

void useBuild(int build) {
    // Builds are numbered in rising order, so a request above the processor's best is lowered to
    // it: 2 on an AVX2 machine stores 1.
    chosenBuild.store(build < 0 ? -1 : (build > int(fastestBuild()) ? int(fastestBuild()) : build),
                      std::memory_order_relaxed);
}

}  // namespace vectorClones
#endif
