#pragma once
#include "script/Parser.h"

class SuperLoop;

// pause LENGTH (also the scene's show LENGTH)
// Adds a TrivialLoop: LENGTH frames in which nothing is drawn.
class PauseParser : public Parser {
public:
    PauseParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}
    int parse() override;

private:
    SuperLoop& parent_;
};
