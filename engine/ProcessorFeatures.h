#pragma once

// What the processor running the program offers the frame loops, asked once:
// AVX2, and AVX-512 with its byte permutes (VBMI). False where the build is
// not for x86 or its compiler cannot ask. engine/FrameKernels.cpp is what
// asks, to choose the frame loops.
bool processorHasAvx2();
bool processorHasVbmi();
