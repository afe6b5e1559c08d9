/*
 * Plays a transition's frames one per render call, until none are left.
 */
#include "engine/TransitionProxy.h"

TransitionProxy::TransitionProxy(Transition* transition, bool backwards)
    : transition_(transition), backwards_(backwards) {
    reset();
}

// Backwards starts one past the last frame, since render decrements first: length 3 draws 2, 1, 0.
void TransitionProxy::reset() { position_ = backwards_ ? length() : 0; }

bool TransitionProxy::isRunning() { return backwards_ ? position_ != 0 : position_ < length(); }

void TransitionProxy::render(Buffer& target, Buffer& canvas) {
    if (!isRunning()) return;
    uint32_t f;
    if (backwards_) {
        f = --position_;
    } else {
        f = position_++;
    }
    transition_->apply(f, target, canvas);
}
