#pragma once
// Marks a function whose loops the compiler vectorises, in the builds that
// say so (TILBEX_VECTOR_BUILDS: GCC on x86, natively and in both Windows
// modules; cmake/parts/engine-speed.cmake): the function is defined with
//   TILBEX_VECTOR_FUNCTION(void, name, (const double* in, double* out), (in, out)) { ... }
// and its body is built three times, for AVX-512, for AVX2 and for the
// baseline processor, each call taking the build the processor runs best.
// All do the same double-precision operations (no fused multiply-add: the
// engine is built with -ffp-contract=off), lane by lane, so they give the
// same results; tests/engine/VectorBuildsSuite.h holds them to that.
//
// The AVX-512 build asks for the byte and word instructions (BW) with the
// doubles' (F, DQ, VL): with F alone GCC's vectoriser cannot keep bytes in
// 512-bit registers, so loops that store bytes, as every map builder does,
// were built for 256-bit ones. On an AMD family 26 processor, whose AVX-512
// units are full width, painting 41 (three turned harmonic maps at 1920 x
// 1080) then compiled and painted its first frame in a fresh process in 56
// ms of CPU on one core instead of 76, its maps' share from about 41 ms to 21.
//
// The 32-bit module too, whose scalar doubles are SSE2's as well
// (cmake/mingw-i686.cmake). Under Wine on an AVX-512 machine the 64-bit
// module compiled painting 90001 in about 300 ms of CPU with the baseline
// build alone, the native tool in 20.
#if defined(__GNUC__)
#define TILBEX_ALWAYS_INLINE __attribute__((always_inline))
#else
#define TILBEX_ALWAYS_INLINE
#endif

#if defined(TILBEX_VECTOR_BUILDS)
#include <atomic>

namespace vectorClones {

enum Build { kBaseline, kAvx2, kAvx512 };

// The best build this processor runs.
Build fastestBuild();

// The build every call takes: the fastest, unless a test asked for another.
extern std::atomic<int> chosenBuild;
inline Build chosen() {
    const int build = chosenBuild.load(std::memory_order_relaxed);
    return build < 0 ? fastestBuild() : Build(build);
}

// For the tests that hold the builds to the same results: later calls take
// `build` (one the processor runs), or again the fastest for a negative one.
void useBuild(int build);

}  // namespace vectorClones

#define TILBEX_VECTOR_FUNCTION(ret, name, params, args)                                             \
    template <int>                                                                              \
    TILBEX_ALWAYS_INLINE inline ret name##Body params;                                          \
    __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) static ret name##Avx512 params { \
        return name##Body<0> args;                                                              \
    }                                                                                           \
    __attribute__((target("avx2"))) static ret name##Avx2 params { return name##Body<0> args; } \
    static ret name##Baseline params { return name##Body<0> args; }                             \
    ret name params {                                                                           \
        switch (vectorClones::chosen()) {                                                       \
        case vectorClones::kAvx512: return name##Avx512 args;                                   \
        case vectorClones::kAvx2: return name##Avx2 args;                                       \
        default: return name##Baseline args;                                                    \
        }                                                                                       \
    }                                                                                           \
    template <int>                                                                              \
    TILBEX_ALWAYS_INLINE inline ret name##Body params
#else
#define TILBEX_VECTOR_FUNCTION(ret, name, params, args) ret name params
#endif
