#pragma once
#include "script/Parser.h"

class SuperLoop;

// shade LENGTH
// Adds a TransitionProxy around a ClearTransition of LENGTH frames: the viewer sees black.
class ClearTransitionParser : public Parser {
public:
    ClearTransitionParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}
    int parse() override;

private:
    SuperLoop& parent_;
};
