#pragma once
#include <cstddef>
#include <cstdint>

#include "script/NumberValue.h"

class Level1Template;

// Evaluates a piece of text of `length` bytes (at most the first 31 count) as
// a number: a variable of the template's table or its parents (searched
// first), a word beginning with "etern" (the largest finite real, integer all
// ones), degrees (a decimal real followed by a back-quote), or decimal,
// hexadecimal and octal forms. `script` may be null: no variables then.
// A decimal reading beyond the range of reals gives the largest finite real
// of its sign (like the infinity word): no script number is ever infinite or
// not-a-number.
NumberValue evaluateWord(const Level1Template* script, const char* text, size_t length);

// `real` truncated toward zero as the 32-bit integer reading. Magnitudes of
// 2 to the 32nd and more give 0xFFFFFFFF (negated for negative values, as the
// integer reading of a too large decimal word); not-a-number gives 0.
int32_t truncateToInteger(double real);

// Clamps a real into the finite range: infinities become the largest finite
// reals of their sign, not-a-number becomes 0.
double finiteReal(double real);
