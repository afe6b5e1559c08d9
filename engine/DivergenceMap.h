#pragma once
#include <cstdint>
#include <memory>

#include "engine/DivergenceParams.h"

// Built by HarmonicMap.cpp, FourierMap.cpp and PyramidMap.cpp.
//
// One byte per pixel of the target buffer: element k of row j at j * width + k.
// The attractor uses it to pick the table row of each pixel.
using DivergenceMap = std::unique_ptr<uint8_t[]>;

// Each answers a new map of width * height bytes, or null when the size is 0,
// the map would be too large, memory runs out, or (Fourier) the matrix is empty.
DivergenceMap buildHarmonicMap(uint32_t width, uint32_t height, const HarmonicParams& params);
DivergenceMap buildFourierMap(uint32_t width, uint32_t height, const FourierParams& params);
DivergenceMap buildPyramidMap(uint32_t width, uint32_t height, const PyramidParams& params);
