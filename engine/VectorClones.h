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
