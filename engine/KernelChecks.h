#pragma once
// The frame kernels' preconditions, checked in the sanitizer builds (the
// asan and tsan presets define TILBEX_KERNEL_CHECKS) and compiled away
// elsewhere, so that the frame paths of the optimised builds cost nothing
// more. A broken one reports the condition and aborts: a kernel given such
// rows would read or write outside the canvas.
#include <cstdint>

#ifdef TILBEX_KERNEL_CHECKS
[[noreturn]] void kernelCheckFailed(const char* condition, const char* file, int line);
#define TILBEX_KERNEL_EXPECT(condition) \
    ((condition) ? static_cast<void>(0) : kernelCheckFailed(#condition, __FILE__, __LINE__))
constexpr bool kKernelChecks = true;
#else
// Not evaluated, but named: what only the checks read counts as used.
#define TILBEX_KERNEL_EXPECT(condition) static_cast<void>(sizeof(condition))
constexpr bool kKernelChecks = false;
#endif

// Rows of `width` pixels `pitch` bytes apart: at least one pixel, and rows
// that do not overlap.
#define TILBEX_KERNEL_EXPECT_ROWS(width, pitch)    \
    do {                                           \
        TILBEX_KERNEL_EXPECT((width) > 0);         \
        TILBEX_KERNEL_EXPECT((pitch) >= (width)*4); \
    } while (0)

// Rows first .. last - 1 of a canvas of `height` rows.
#define TILBEX_KERNEL_EXPECT_BAND(first, last, height)                                   \
    do {                                                                                 \
        TILBEX_KERNEL_EXPECT(0 <= (first) && (first) <= (last) && (last) <= (height)); \
    } while (0)

// A pointer that the kernel reads or writes with aligned instructions.
#define TILBEX_KERNEL_EXPECT_ALIGNED(pointer, bytes) \
    TILBEX_KERNEL_EXPECT(reinterpret_cast<uintptr_t>(pointer) % (bytes) == 0)
