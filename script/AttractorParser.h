#pragma once
#include "script/Parser.h"

class Buffer;
class SuperLoop;

// attractor LENGTH
//   energy R G B / frequency R G B / phase R G B / quality R G B
//   divergence KIND [overflow], then the records of the kind
// Adds an AttractorPainter with a divergence map built for the target.
class AttractorParser : public Parser {
public:
    AttractorParser(Level1Template& script, SuperLoop& parent, Buffer& target)
        : Parser(script), parent_(parent), target_(target) {}
    int parse() override;

private:
    SuperLoop& parent_;
    Buffer& target_;
};
