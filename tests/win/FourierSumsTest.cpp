// The module's Fourier sums (built for AVX-512, AVX2 and the baseline
// processor, the one this processor runs chosen at the first call) against
// the formula, bit for bit: the native engine tests' suite
// (tests/engine/FourierSumsSuite.h). Only in the 64-bit module: the 32-bit
// one does its scalar arithmetic on the x87, which keeps the formula's
// running sums to 64 bits of mantissa between steps, so the formula written
// out is not the double-precision sum there.
#if defined(_WIN64)
#include "tests/engine/FourierSumsSuite.h"
#endif
