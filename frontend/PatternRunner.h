#pragma once
#include <cstdint>
#include <functional>

class Pattern;

// Runs frames 1 to `last` of a pattern as the show does (advance, then
// paint), calling `afterFrame` with the number of each frame painted.
// Answers the number of the last frame painted: less than `last` when the
// painting ended sooner.
uint32_t playFrames(Pattern& pattern, uint32_t last, const std::function<bool(uint32_t)>& afterFrame = nullptr);
