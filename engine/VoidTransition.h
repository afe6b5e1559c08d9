#pragma once
#include "engine/Transition.h"

// `screen`: leaves the target alone, so the view stays on its last picture.
class VoidTransition : public Transition {
public:
    explicit VoidTransition(uint32_t length) : Transition(length) {}
    void apply(uint32_t, Buffer&, Buffer&) override {}
};
