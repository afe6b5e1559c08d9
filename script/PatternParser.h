#pragma once
#include "script/Parser.h"
#include "script/Statement.h"

class Buffer;
class SuperLoop;

// Reads the whole script from the current line: each line at the top level
// whose first word is a row of kScenarios opens its block ("paint" under the
// paint root, "scene" under the scene root). Every other line outside blocks
// (passport records, set, a stray end) is passed over.
class PatternParser : public Parser {
public:
    using Table = StatementTable<PatternParser>;
    static const Table kScenarios;
    // The functions of the table's rows, defined beside it.
    struct Scenarios;

    PatternParser(Level1Template& script, SuperLoop& paintRoot, SuperLoop& sceneRoot, Buffer& target)
        : Parser(script), paintRoot_(paintRoot), sceneRoot_(sceneRoot), target_(target) {}
    int parse() override;

private:
    SuperLoop& paintRoot_;
    SuperLoop& sceneRoot_;
    Buffer& target_;
};
