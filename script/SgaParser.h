#pragma once
#include "script/Parser.h"

class SuperLoop;

// sga LENGTH CODE
// Adds an SGAPainter; the codes 1, 2, 3 are flares, boxes, tessellated.
class SgaParser : public Parser {
public:
    SgaParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}
    int parse() override;

private:
    SuperLoop& parent_;
};
