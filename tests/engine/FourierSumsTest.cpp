// The Fourier map's grouped sums against the formula, bit for bit
// (tests/engine/FourierSumsSuite.h).
#include "tests/engine/FourierSumsSuite.h"
