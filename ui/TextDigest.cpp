/*
 * Folds the bytes into one word in order, without allocating.
 */
#include "ui/TextDigest.h"

uint32_t textDigest(const char* text, size_t length) {
    uint32_t h = 0;
    if (!text) return h;
    for (size_t i = 0; i < length && text[i]; ++i) {
        uint32_t s = h + uint32_t(int32_t(static_cast<signed char>(text[i])));
        h = (s << 1) | (((s >> 12) ^ (s >> 31)) & 1u);
    }
    return h;
}

// The largest length leaves the NUL as the only end, so the text must have one.
uint32_t textDigest(const char* text) { return textDigest(text, size_t(-1)); }
