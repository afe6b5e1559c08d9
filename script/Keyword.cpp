/*
 * Matches words against lower-case keywords, folding only the case of the text.
 */
#include "script/Keyword.h"

bool equalsKeyword(const char* word, const char* keyword) {
    if (!word || !keyword) return false;
    size_t i = 0;
    for (; keyword[i]; ++i)
        if (lowerAscii(word[i]) != keyword[i]) return false;
    // The word must end here too, so "paints" does not match "paint".
    return word[i] == '\0';
}

bool hasKeywordPrefix(const char* text, size_t length, const char* prefix) {
    if (!text || !prefix) return false;
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= length || lowerAscii(text[i]) != prefix[i]) return false;
    return true;
}
