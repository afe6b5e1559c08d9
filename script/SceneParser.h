#pragma once
#include "script/BlockParser.h"

class SuperLoop;

// scene COUNT / statements / end
// Its statements (scene, set, show, screen, shade, fade-out, flash) are the
// rows of kSceneStatements. Nests like paint blocks.
class SceneParser : public BlockParser {
public:
    SceneParser(Level1Template& script, SuperLoop& parent, int depth = 1)
        : BlockParser(script, parent, kSceneStatements, nullptr, depth) {}
};
