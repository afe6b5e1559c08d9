// The frame loops of every variant this processor runs, against the plain
// loops (tests/engine/FrameKernelSuite.h).
#include "tests/engine/FrameKernelSuite.h"
