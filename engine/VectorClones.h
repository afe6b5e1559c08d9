#pragma once
// Marks a function whose loops the compiler vectorises: where the build says
// the loader picks among clones (TILBEX_LOADER_PICKS_CLONES: GCC on x86-64
// Linux, whose loader resolves them once at start; cmake/parts/engine-speed.cmake)
// it is built three times, for AVX-512, for AVX2 and for the baseline
// processor, and the loader picks the one the machine runs. All do the same
// double-precision operations (no fused multiply-add: the engine is built
// with -ffp-contract=off), so they give the same results.
#if defined(TILBEX_LOADER_PICKS_CLONES)
#define TILBEX_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define TILBEX_VECTOR_CLONES
#endif

// For the loops such a function calls: inlined, they are built for its
// processor too.
#if defined(__GNUC__)
#define TILBEX_ALWAYS_INLINE __attribute__((always_inline))
#else
#define TILBEX_ALWAYS_INLINE
#endif

// The same three builds where the loader cannot choose between clones (the
// Windows modules, built with GCC): the function is defined with
//   TILBEX_VECTOR_FUNCTION(void, name, (const double* in, double* out), (in, out)) { ... }
// and its body is built for AVX-512, for AVX2 and for the baseline
// processor, the first call choosing what the processor runs. Under Wine on
// an AVX-512 machine the 64-bit module compiled painting 90001 in about 300
// ms of CPU with the baseline build alone, the native tool in 20. The
// 32-bit module too, whose scalar doubles are SSE2's as well. The build says
// where (TILBEX_FIRST_CALL_PICKS_CLONES, cmake/parts/engine-speed.cmake).
#if defined(TILBEX_FIRST_CALL_PICKS_CLONES)
namespace vectorClones {
template <typename Function>
Function fastest(Function avx512, Function avx2, Function baseline) {
    if (__builtin_cpu_supports("avx512f")) return avx512;
    return __builtin_cpu_supports("avx2") ? avx2 : baseline;
}
}  // namespace vectorClones
#define TILBEX_VECTOR_FUNCTION(ret, name, params, args)                                                   \
    template <int>                                                                                    \
    TILBEX_ALWAYS_INLINE inline ret name##Body params;                                                \
    __attribute__((target("avx512f"))) static ret name##Avx512 params { return name##Body<0> args; } \
    __attribute__((target("avx2"))) static ret name##Avx2 params { return name##Body<0> args; }      \
    static ret name##Baseline params { return name##Body<0> args; }                                   \
    ret name params {                                                                                 \
        static ret(*const chosen) params = vectorClones::fastest(&name##Avx512, &name##Avx2,          \
                                                                 &name##Baseline);                    \
        return chosen args;                                                                           \
    }                                                                                                 \
    template <int>                                                                                    \
    TILBEX_ALWAYS_INLINE inline ret name##Body params
#else
#define TILBEX_VECTOR_FUNCTION(ret, name, params, args) TILBEX_VECTOR_CLONES ret name params
#endif
