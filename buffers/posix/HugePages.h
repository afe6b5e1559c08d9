#pragma once
#include "buffers/LargeBlock.h"

// Large blocks mapped on 2 MB boundaries with transparent huge pages asked
// for (see LargeBlock for the measurements); null where the system offers no
// such advice (then large blocks stay heap memory).
const LargeBlock::Pages* hugePages();
