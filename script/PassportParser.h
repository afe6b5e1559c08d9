#pragma once
#include "script/Level1Template.h"
#include "script/Parser.h"

// The passport pass, run once by the constructor of the template: reads the
// records at the top of the script (catalog#, tag, title, derivation, notes,
// proportion, scale, frame, set) in any order, up to the first line that
// begins with another word. A bad number or set fails the pass.
class Level1Template::PassportParser : public Parser {
public:
    using Parser::Parser;
    int parse() override;
};
