#pragma once
#include <cstdint>

#include "script/Parser.h"

class SuperLoop;

// fade-out DURATION [backwards]
//   median R G B / swing R G B / quality R G B
// Adds a TransitionProxy around a FadeOutTransition. DURATION is at most
// 15000 frames; backwards plays it from its last frame (a fade-in).
class FadeoutTransitionParser : public Parser {
public:
    static constexpr uint32_t kMaxDuration = 15000;

    FadeoutTransitionParser(Level1Template& script, SuperLoop& parent) : Parser(script), parent_(parent) {}
    int parse() override;

private:
    SuperLoop& parent_;
};
