#pragma once
#include "script/BlockParser.h"

class SuperLoop;

// scene COUNT / statements / end
// Statements: scene, set, show, screen, shade, fade-out, flash. Nests like
// paint blocks.
class SceneParser : public BlockParser {
public:
    SceneParser(Level1Template& script, SuperLoop& parent, int depth = 1) : BlockParser(script, parent, depth) {}

protected:
    int parseStatement(const char* word, SuperLoop& block) override;
};
