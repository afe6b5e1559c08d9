// The module's Fourier sums (built for AVX-512, AVX2 and the baseline
// processor, the one this processor runs chosen at the first call) against
// the formula, bit for bit: the native engine tests' suite
// (tests/engine/FourierSumsSuite.h).
#include "tests/engine/FourierSumsSuite.h"
