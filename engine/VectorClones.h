#pragma once
// Marks a function whose loops the compiler vectorises: on x86-64 Linux with
// GCC it is built three times, for AVX-512, for AVX2 and for the baseline
// processor, and the loader picks the one the machine runs. All do the same
// double-precision operations (no fused multiply-add: the engine is built
// with -ffp-contract=off), so they give the same results.
// Not under ThreadSanitizer: the loader runs the clones' resolvers before the
// sanitizer's runtime has started, and they crash.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__)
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
