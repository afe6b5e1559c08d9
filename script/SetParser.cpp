/*
 * Reads a name, "to" and a number, and defines the variable only when all three are good.
 */
#include "script/SetParser.h"

#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "script/ScriptSource.h"

int SetParser::parse() {
    ScriptSource& src = source();
    const char* word = src.nextWord();
    if (word) {
        // The name is copied because reading "to" overwrites the shared word buffer.
        char name[ScriptSource::kMaxWordBytes + 1];
        size_t i = 0;
        for (; word[i] && i < ScriptSource::kMaxWordBytes; ++i) name[i] = word[i];
        name[i] = '\0';
        NumberValue value;
        if (nextWordIs("to") && readNumber(value)) {
            script_.variables().define(name, value);
            return 1;
        }
    }
    setError(MessageId::kWrongSyntax);
    return 0;
}
