#pragma once
#include <cstdint>
#include <memory>

#include "engine/Loop.h"
#include "engine/Transition.h"

class Buffer;

// A scene leaf around a transition (owned). It does not count frames in `step`;
// `render` counts them, forwards 0 .. N-1 or backwards N-1 .. 0.
class TransitionProxy : public Loop {
public:
    TransitionProxy(Transition* transition, bool backwards);
    void reset() override;
    bool isRunning() override;
    Loop* step() override { return this; }
    void render(Buffer& target, Buffer& canvas);

    Transition* transition() const { return transition_.get(); }
    bool backwards() const { return backwards_; }
    uint32_t position() const { return position_; }

private:
    uint32_t length() const { return transition_ ? transition_->length() : 0; }

    std::unique_ptr<Transition> transition_;
    bool backwards_;
    uint32_t position_ = 0;
};
