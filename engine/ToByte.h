#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>

// The one road from a computed real to a stored byte. Every table and map is
// built through it, so no value that is not a number, and none out of range,
// ever reaches a conversion to an integer.

enum class ByteRule {
    Clamp,  // below 0 gives 0, above 255 gives 255
    Wrap,   // the low 8 bits of the truncated value (256 -> 0, -1 -> 255)
};

// Truncates toward zero, then clamps or wraps. A value that is not a number
// gives 0; an infinite one gives 0 or 255 when clamped and 0 when wrapped (the
// low bits of every double beyond 2^60 are 0 too).
uint8_t toByte(double value, ByteRule rule);

// A parameter as the formulas may use it: not-a-number becomes `fallback`,
// infinities become the largest finite double of their sign.
inline double finiteParam(double value, double fallback = 0.0) {
    if (std::isnan(value)) return fallback;
    if (value == INFINITY) return DBL_MAX;
    if (value == -INFINITY) return -DBL_MAX;
    return value;
}
