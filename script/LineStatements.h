#pragma once
#include "script/Parser.h"

class SuperLoop;

// The statements of one line: each reads the rest of its statement's line
// and adds one node to the block being read, answering 1, or 0 with the
// error recorded. They are read from the block tables (BlockStatements.cpp),
// where they are defined beside their rows.
class LineStatementParser : public Parser {
public:
    LineStatementParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}

protected:
    SuperLoop& parent_;
};

// pause LENGTH (also the scene's show LENGTH): LENGTH frames in which
// nothing is drawn.
class PauseParser : public LineStatementParser {
public:
    using LineStatementParser::LineStatementParser;
    int parse() override;
};

// color COLOUR: one frame filling the canvas with 0x00RRGGBB.
class FillParser : public LineStatementParser {
public:
    using LineStatementParser::LineStatementParser;
    int parse() override;
};

// sga LENGTH CODE: the codes 1, 2, 3 are flares, boxes, tessellated; any
// other code is kept.
class SgaParser : public LineStatementParser {
public:
    using LineStatementParser::LineStatementParser;
    int parse() override;
};

// screen LENGTH: LENGTH frames in which the picture stays frozen.
class VoidTransitionParser : public LineStatementParser {
public:
    using LineStatementParser::LineStatementParser;
    int parse() override;
};

// shade LENGTH: LENGTH frames in which the viewer sees black.
class ClearTransitionParser : public LineStatementParser {
public:
    using LineStatementParser::LineStatementParser;
    int parse() override;
};
