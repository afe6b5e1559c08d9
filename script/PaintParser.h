#pragma once
#include "script/BlockParser.h"

class Buffer;
class SuperLoop;

// paint COUNT / statements / end
// Its statements (paint, set, pause, color, sga, attractor) are the rows of
// kPaintStatements; attractors are compiled for `target`. A "paint" deeper
// than kMaxBlockDepth records 8709.
class PaintParser : public BlockParser {
public:
    PaintParser(Level1Template& script, SuperLoop& parent, Buffer& target, int depth = 1)
        : BlockParser(script, parent, kPaintStatements, &target, depth) {}
};
