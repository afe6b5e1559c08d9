#pragma once
// Which instruction sets this build compiles frame kernels for. Each kernel
// file holds one variant and is empty where its set is not built; the one
// table in engine/FrameKernels.cpp lists what is built, and which of it the
// processor runs is asked there.
//
// x86 builds with GCC or Clang compile the AVX2 kernels through target
// attributes, so that the rest of the program stays for the baseline
// processor. The AVX-512 VBMI kernels keep 12 (tone rows) and 28 (the
// attractor's multipliers and marks) vector registers busy: only 64-bit
// builds, which have 32, get them; a 32-bit build has 8.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define TILBEX_KERNELS_AVX2 1
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TILBEX_KERNELS_VBMI 1
#endif
// The WebAssembly module is compiled with 128-bit SIMD throughout.
#ifdef __wasm_simd128__
#define TILBEX_KERNELS_WASM 1
#endif
