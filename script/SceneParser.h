#pragma once
#include "script/Parser.h"

class SuperLoop;

// scene COUNT / statements / end
// Called with the "scene" line current; reads up to and including the
// block's "end" and adds the block to the parent. Statements: scene, set,
// show, screen, shade, fade-out, flash. Nests like paint blocks.
class SceneParser : public Parser {
public:
    SceneParser(Level1Template& script, SuperLoop& parent, int depth = 1)
        : Parser(script), parent_(parent), depth_(depth) {}
    int parse() override;

private:
    SuperLoop& parent_;
    int depth_;  // 1 for a block at the top level
};
