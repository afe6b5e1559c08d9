#pragma once
#include "script/BlockParser.h"

class Buffer;
class SuperLoop;

// paint COUNT / statements / end
// Statements: paint, set, pause, color, sga, attractor. A "paint" deeper
// than kMaxBlockDepth records 8709.
class PaintParser : public BlockParser {
public:
    PaintParser(Level1Template& script, SuperLoop& parent, Buffer& target, int depth = 1)
        : BlockParser(script, parent, depth), target_(target) {}

protected:
    int parseStatement(const char* word, SuperLoop& block) override;

private:
    Buffer& target_;
};
