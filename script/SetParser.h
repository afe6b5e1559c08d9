#pragma once
#include "script/Parser.h"

// set NAME to NUMBER
// Called after "set" was read; defines the variable in the template's own
// table. Failure records 8708 with the last word read.
class SetParser : public Parser {
public:
    using Parser::Parser;
    int parse() override;
};
