#pragma once
#include "script/Parser.h"

class SuperLoop;

// color COLOUR
// Adds a FillPainter: one frame filling the canvas with 0x00RRGGBB.
class FillParser : public Parser {
public:
    FillParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}
    int parse() override;

private:
    SuperLoop& parent_;
};
