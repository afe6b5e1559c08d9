/*
 * Collects words from the cursor into a fixed buffer, cutting the text off at 255 bytes and
 * following hyphens onto further lines.
 */
#include "script/StringParser.h"

#include <cstring>

#include "script/Level1Template.h"
#include "script/ScriptSource.h"

int StringParser::parse() {
    constexpr size_t kLimit = kCapacity - 1;
    ScriptSource& src = source();
    size_t n = 0;        // bytes of text so far, counting words in full
    size_t stored = 0;   // bytes actually in the buffer (at most 255)
    text_[0] = '\0';
    for (;;) {
        while (n < kLimit) {
            const char* word = src.nextWord();
            if (!word) break;
            if (n > 0) {
                if (stored < kLimit) text_[stored++] = ' ';
                n += 1;
            }
            size_t length = std::strlen(word);
            size_t room = kLimit - stored;
            size_t copied = length < room ? length : room;
            std::memcpy(text_ + stored, word, copied);
            stored += copied;
            n += length;
        }
        // "sun-" and then "set" give "sun set": stored drops from 4 to 3 and the next word brings
        // the space. With no next line the hyphen is dropped all the same.
        if (n > 0 && n < kLimit && stored > 0 && text_[stored - 1] == '-') {
            --stored;
            --n;
            if (src.nextLine()) continue;
        }
        break;
    }
    text_[stored] = '\0';
    return 1;
}
