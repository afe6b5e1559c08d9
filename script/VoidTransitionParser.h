#pragma once
#include "script/Parser.h"

class SuperLoop;

// screen LENGTH
// Adds a TransitionProxy around a VoidTransition of LENGTH frames: the picture stays frozen.
class VoidTransitionParser : public Parser {
public:
    VoidTransitionParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}
    int parse() override;

private:
    SuperLoop& parent_;
};
