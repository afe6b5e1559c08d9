#include "tests/engine/VectorBuildsSuite.h"
