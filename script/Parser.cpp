/*
 * Gives the statement parsers their shared steps: reading words and numbers from the template's
 * source, recording errors in the template, charging its budget and adding nodes to a block. The
 * reading position lives in the source, so words are consumed in call order and a failed read does
 * not put its word back. The 1 or 0 results let callers chain steps and stop at the first failure.
 */
#include "script/Parser.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/SuperLoop.h"
#include "engine/Transition.h"
#include "engine/TransitionProxy.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "script/NumberParser.h"
#include "script/ScriptSource.h"

ScriptSource& Parser::source() { return script_.source(); }

void Parser::setError(int32_t code) { script_.setError(code); }

int Parser::expectParameter(const char* keyword) {
    ScriptSource& src = source();
    for (;;) {
        if (!src.nextLine()) {
            setError(MessageId::kMoreParameters);
            return 0;
        }
        const char* word = src.nextWord();
        if (!word) continue;  // blank or comment-only line
        if (equalsKeyword(word, keyword)) return 1;
        setError(MessageId::kBadParameter);
        return 0;
    }
}

int Parser::nextWordIs(const char* keyword) {
    // The word is consumed even when it does not match.
    const char* word = source().nextWord();
    return word && equalsKeyword(word, keyword) ? 1 : 0;
}

int Parser::readNumber(NumberValue& out) {
    NumberParser number(script_);
    int ok = number.parse();
    out = number.result();
    return ok;
}

int Parser::readReals(double* out, int count) {
    for (int i = 0; i < count; ++i) {
        NumberValue v;
        if (!readNumber(v)) return 0;
        out[i] = v.real;
    }
    return 1;
}

int Parser::readRecord(const char* keyword, double* out, int count) {
    return expectParameter(keyword) && readReals(out, count);
}

int Parser::readEffectHead(uint32_t maxDuration, uint32_t& duration, bool& backwards) {
    NumberValue value;
    if (!readNumber(value)) return 0;
    // Compared unsigned, so a negative duration is refused too: an integer of -1 reads as
    // 4294967295. Zero passes.
    if (value.unsignedInteger() > maxDuration) {
        setError(MessageId::kBadParameter);
        return 0;
    }
    duration = value.unsignedInteger();
    backwards = false;
    if (const char* word = source().nextWord()) {
        if (!equalsKeyword(word, "backwards")) {
            setError(MessageId::kUnexpectedStatement);
            return 0;
        }
        backwards = true;
    }
    return 1;
}

int Parser::addNode(SuperLoop& parent, Loop* node) {
    if (!node) return 0;
    parent.add(node);
    return 1;
}

int Parser::addTransition(SuperLoop& parent, Transition* transition, bool backwards) {
    // Owns the effect until the proxy exists, so a failed proxy allocation deletes it; after
    // release the proxy is its owner.
    std::unique_ptr<Transition> owned(transition);
    if (!owned) return 0;
    TransitionProxy* proxy = new (std::nothrow) TransitionProxy(owned.get(), backwards);
    if (!proxy) return 0;
    owned.release();
    return addNode(parent, proxy);
}

Parser::StatementStart Parser::statementStart() {
    StatementStart start;
    start.line = source().lineNumber();
    const char* word = source().word();
    // Copied because the source's current word changes as the records are read; longer words are
    // cut to 31 characters.
    size_t n = std::strlen(word);
    if (n > sizeof start.word - 1) n = sizeof start.word - 1;
    std::memcpy(start.word, word, n);
    start.word[n] = '\0';
    return start;
}

int Parser::takeMemory(const StatementStart& statement, uint64_t bytes) {
    if (script_.budget().take(bytes)) return 1;
    script_.setError(MessageId::kBadParameter, statement.line, statement.word);
    return 0;
}
