#pragma once
#include "script/Parser.h"

class Buffer;
class SuperLoop;

// paint COUNT / statements / end
// Called with the "paint" line current; reads up to and including the
// block's "end" and adds the block to the parent. Blocks nest up to
// kMaxBlockDepth deep; a deeper "paint" records 8709.
class PaintParser : public Parser {
public:
    PaintParser(Level1Template& script, SuperLoop& parent, Buffer& target, int depth = 1)
        : Parser(script), parent_(parent), target_(target), depth_(depth) {}
    int parse() override;

private:
    SuperLoop& parent_;
    Buffer& target_;
    int depth_;  // 1 for a block at the top level
};
