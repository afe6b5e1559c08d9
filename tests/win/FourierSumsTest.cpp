// The module's Fourier sums (built for AVX-512, AVX2 and the baseline
// processor, the one this processor runs chosen at the first call) against
// the formula, bit for bit: the native engine tests' suite
// (tests/engine/FourierSumsSuite.h), in both modules (the 32-bit one keeps
// its scalar doubles in SSE2 registers, as the 64-bit one does).
#include "tests/engine/FourierSumsSuite.h"
