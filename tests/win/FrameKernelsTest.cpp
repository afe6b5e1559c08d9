// The module's own frame loops (AVX2 in both modules, VBMI too in the 64-bit
// one, where the processor runs them) against the plain loops, byte for byte:
// the same suite as the native engine tests (tests/engine/FrameKernelSuite.h).
#include "tests/engine/FrameKernelSuite.h"
