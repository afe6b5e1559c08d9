#pragma once
#include "script/NumberValue.h"
#include "script/Parser.h"

// Reads one number word from the current line: a random form
// ("random[A:B]", A and B evaluated as words, drawing once from the shared
// generator) or any form of evaluateWord. Failure records 8707.
class NumberParser : public Parser {
public:
    using Parser::Parser;
    int parse() override;
    const NumberValue& result() const { return result_; }

private:
    NumberValue result_;
};
