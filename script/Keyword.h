#pragma once
#include <cstddef>

// Keywords of the language are whole words matched ignoring the case of ASCII
// letters; `keyword` is given in lower case. A null word matches nothing.
bool equalsKeyword(const char* word, const char* keyword);

// True when the first `length` bytes of `text` begin with `prefix` (lower case),
// ASCII case ignored.
bool hasKeywordPrefix(const char* text, size_t length, const char* prefix);

// ASCII lower case of one byte; other bytes unchanged.
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
