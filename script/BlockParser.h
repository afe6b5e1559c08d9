#pragma once
#include "script/Parser.h"
#include "script/Statement.h"

class Buffer;
class SuperLoop;

// KEYWORD COUNT / statements / end
// What paint and scene blocks share: the count on the opening line, one
// statement per line up to the block's "end", each statement found by its
// first word in the block's table (BlockStatements.cpp), and the finished
// block added to the parent at its "end". Called with the opening line
// current. Blocks nest up to kMaxBlockDepth deep.
class BlockParser : public Parser {
public:
    using Table = StatementTable<BlockParser>;
    // The statements of a paint and of a scene block.
    static const Table kPaintStatements;
    static const Table kSceneStatements;
    // The functions of the tables' rows, defined beside the tables.
    struct Statements;

    int parse() override;

protected:
    // `target` is the buffer attractors are compiled for; null in scene blocks.
    BlockParser(Level1Template& script, SuperLoop& parent, const Table& statements, Buffer* target, int depth)
        : Parser(script), statements_(statements), target_(target), depth_(depth), parent_(parent) {}

private:
    // Whether a block may open inside this one; records 8709 when it may not.
    bool mayNest();

    const Table& statements_;
    Buffer* target_;
    int depth_;  // 1 for a block at the top level
    SuperLoop& parent_;
    SuperLoop* block_ = nullptr;  // the block being read, for the statements
};
