#pragma once
#include <cstdint>

#include "script/Parser.h"

class SuperLoop;

// flash DURATION [backwards]
//   initial-luminosity R G B / finish-luminosity R G B / median R G B /
//   swing R G B / front-quality R G B / tail-quality R G B
// Adds a TransitionProxy around a FlashTransition. DURATION is at most 15000.
class FlashTransitionParser : public Parser {
public:
    static constexpr uint32_t kMaxDuration = 15000;

    FlashTransitionParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}
    int parse() override;

private:
    SuperLoop& parent_;
};
