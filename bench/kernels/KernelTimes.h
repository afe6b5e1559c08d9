#pragma once
#include <cstdint>
#include <string>

// The per-frame kernels timed without a benchmark library, so that the same
// code runs natively and in the web page's WebAssembly module: a memcpy of the
// canvas's bytes, the fill, the attractor, the SGA plasma, the fade-out and
// the flash, each as nanoseconds per pixel on a canvas of `width` x `height`,
// over at least `minMs` milliseconds, in turns with a memcpy of the same
// canvas (bench/kernels/FramePair.h). One line per kernel: "NAME NS_PER_PIXEL
// MEMCPY_NS_PER_PIXEL", each the median of its turns; the first, "Memcpy",
// gives the middle of the kernels' memcpys twice.
std::string kernelTimes(int32_t width, int32_t height, uint32_t minMs);
