#pragma once
#include "script/Parser.h"

class Buffer;
class SuperLoop;

// Reads the whole script from the current line: each "paint" line at the top
// level opens a paint block under the paint root, each "scene" line a scene
// block under the scene root. Every other line outside blocks (passport
// records, set, a stray end) is passed over.
class PatternParser : public Parser {
public:
    PatternParser(Level1Template& script, SuperLoop& paintRoot, SuperLoop& sceneRoot, Buffer& target)
        : Parser(script), paintRoot_(paintRoot), sceneRoot_(sceneRoot), target_(target) {}
    int parse() override;

private:
    SuperLoop& paintRoot_;
    SuperLoop& sceneRoot_;
    Buffer& target_;
};
