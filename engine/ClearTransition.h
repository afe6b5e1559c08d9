#pragma once
#include "engine/Transition.h"

// `shade`: blacks the target out at the first frame, then leaves it alone.
class ClearTransition : public Transition {
public:
    explicit ClearTransition(uint32_t length) : Transition(length) {}
    void apply(uint32_t frame, Buffer& target, Buffer& canvas) override;
};
