// Each module's per-processor builds of the map builders against their
// baseline build, byte for byte: the same suite as the native engine tests
// (tests/engine/VectorBuildsSuite.h).
#include "tests/engine/VectorBuildsSuite.h"
