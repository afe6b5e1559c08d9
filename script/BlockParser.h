#pragma once
#include "script/Parser.h"

class SuperLoop;

// KEYWORD COUNT / statements / end
// What paint and scene blocks share: the count on the opening line, one
// statement per line up to the block's "end", "set" lines anywhere, and the
// finished block added to the parent at its "end". Called with the opening
// line current. Blocks nest up to kMaxBlockDepth deep.
class BlockParser : public Parser {
public:
    int parse() override;

protected:
    // The answer of parseStatement for a word that is no statement of the block.
    static constexpr int kNotAStatement = -1;

    BlockParser(Level1Template& script, SuperLoop& parent, int depth)
        : Parser(script), depth_(depth), parent_(parent) {}

    // Parses the statement whose first word is `word` into `block`:
    // 1 on success, 0 on failure (recorded), kNotAStatement for any other word.
    virtual int parseStatement(const char* word, SuperLoop& block) = 0;
    // Whether a block may open inside this one; records 8709 when it may not.
    bool mayNest();

    int depth_;  // 1 for a block at the top level

private:
    SuperLoop& parent_;
};
