#pragma once
#include <cstdint>

// Why the last compilation of a template failed: the message id, the line
// that was being read and the word that was current (at most 31 bytes).
// A code of 0 means no error.
struct CompileError {
    static constexpr int kWordSize = 32;

    int32_t code = 0;
    uint32_t line = 0;
    char word[kWordSize] = {};
};
