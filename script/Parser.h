#pragma once
#include <cstdint>

#include "script/NumberValue.h"

class Level1Template;
class Loop;
class ScriptSource;
class SuperLoop;
class Transition;

// The base of every parser of the script. A parser is a short-lived value
// made on the stack by the parser that needs it; it reads through the
// template's source, and records why it failed with the template's setError.
class Parser {
public:
    // Nodes one block holds; more are discarded.
    static constexpr uint32_t kBlockCapacity = 500;
    // How deep paint and scene blocks may nest. Far beyond any painting; it
    // keeps compiling, running and destroying a tree within a small stack.
    static constexpr int kMaxBlockDepth = 100;

    explicit Parser(Level1Template& script) : script_(script) {}
    virtual ~Parser() = default;
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // 1 on success, 0 on failure with the error recorded (or, where said,
    // without a record).
    virtual int parse() = 0;

protected:
    // 1 when the next line that holds a word begins with `keyword`; its
    // arguments then follow with nextWord on that line. Otherwise 8711 (a
    // different word) or 8712 (the text ends).
    int expectParameter(const char* keyword);
    // 1 when the next word of the current line is `keyword`; records nothing.
    int nextWordIs(const char* keyword);

    // One number from the current line (a NumberParser); 0 after 8707.
    int readNumber(NumberValue& out);
    // `count` numbers from the current line, their real readings.
    int readReals(double* out, int count);
    // expectParameter(keyword) and then `count` reals from its line.
    int readRecord(const char* keyword, double* out, int count);
    // The head of a fade-out or flash line: DURATION (at most `maxDuration`,
    // else 8711) and the optional word "backwards" (any other word: 8709).
    int readEffectHead(uint32_t maxDuration, uint32_t& duration, bool& backwards);

    // Adds a finished node to a block. A node that could not be made (null,
    // out of memory) fails the compilation without a record.
    static int addNode(SuperLoop& parent, Loop* node);
    // Wraps an effect in a TransitionProxy (which owns it) and adds it.
    static int addTransition(SuperLoop& parent, Transition* transition, bool backwards);

    // Where a statement began: its line and first word, for an error that
    // concerns the statement as a whole once its records have been read.
    struct StatementStart {
        uint32_t line = 0;
        char word[32] = {};
    };
    StatementStart statementStart();
    // Takes the memory a statement is about to build from the compilation's
    // budget. Past the budget, nothing is taken, 8711 is recorded on the
    // statement's line with its first word, and the compilation fails.
    int takeMemory(const StatementStart& statement, uint64_t bytes);

    void setError(int32_t code);
    ScriptSource& source();

    Level1Template& script_;
};
