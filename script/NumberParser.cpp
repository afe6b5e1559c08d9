/*
 * Turns the next word into a NumberValue. Words beginning with "random" take a path of their own
 * that evaluates two bounds and draws between them; other words go to evaluateWord.
 */
#include "script/NumberParser.h"

#include <cfloat>
#include <cstring>

#include "engine/Random.h"
#include "script/EvaluateWord.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"

namespace {

// random[A:B] with anything between "random" and "[" and after "]" ignored.
bool evaluateRandom(const Level1Template& script, const char* word, size_t length, NumberValue& out) {
    const char* open = static_cast<const char*>(std::memchr(word, '[', length));
    const char* colon = static_cast<const char*>(std::memchr(word, ':', length));
    const char* close = static_cast<const char*>(std::memchr(word, ']', length));
    if (!open || !colon || !close || !(open < colon && colon < close)) return false;
    NumberValue a = evaluateWord(&script, open + 1, size_t(colon - open - 1));
    NumberValue b = evaluateWord(&script, colon + 1, size_t(close - colon - 1));
    if (a.invalid || b.invalid) return false;

    // Reversed bounds give a range of 0, hence A itself, though a number is still drawn. For
    // random[2:6] the range is 4: r = 0 gives 2, and r = 16384 gives about 4.0001 with integer 4.
    double range = finiteReal(b.real - a.real);
    if (range < 0.0) range = 0.0;
    int r = Random::next();
    out.real = finiteReal(a.real + r * range * (1.0 / 32767.0));
    out.integer = truncateToInteger(out.real);
    out.invalid = false;
    return true;
}

}  // namespace

int NumberParser::parse() {
    const char* word = source().nextWord();
    if (word) {
        size_t length = std::strlen(word);
        if (hasKeywordPrefix(word, length, "random")) {
            // A malformed random word falls to the failure below and is not tried as a variable.
            if (evaluateRandom(script_, word, length, result_)) return 1;
        } else {
            result_ = evaluateWord(&script_, word, length);
            if (!result_.invalid) return 1;
        }
    }
    result_ = NumberValue::invalidValue();
    setError(MessageId::kInvalidNumber);
    return 0;
}
