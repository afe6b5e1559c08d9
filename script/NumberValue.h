#pragma once
#include <cstdint>

// The value of one number word. Every number carries a real and an integer
// reading, and each consumer picks the one it needs. An invalid word has both
// at 0.
struct NumberValue {
    double real = 0.0;
    int32_t integer = 0;
    bool invalid = false;

    uint32_t unsignedInteger() const { return uint32_t(integer); }

    static NumberValue invalidValue() {
        NumberValue v;
        v.invalid = true;
        return v;
    }
};
