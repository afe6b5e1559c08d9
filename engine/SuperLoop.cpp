#include "engine/SuperLoop.h"

#include <new>

SuperLoop::SuperLoop(uint32_t iterations, uint32_t capacity)
    : children_(new (std::nothrow) Loop*[capacity ? capacity : 1]),
      capacity_(children_ ? capacity : 0),
      iterations_(iterations) {}

SuperLoop::~SuperLoop() {
    for (uint32_t i = 0; i < size_; ++i) delete children_[i];
}

void SuperLoop::reset() {
    counter_ = 0;
    index_ = 0;
    passYielded_ = false;
    if (current_) {
        current_->reset();
        current_ = nullptr;
    }
}

bool SuperLoop::isRunning() {
    while (counter_ < iterations_) {
        while (index_ < size_) {
            Loop* c = children_[index_];
            current_ = c;
            if (c->isRunning()) {
                passYielded_ = true;
                return true;
            }
            c->reset();
            ++index_;
        }
        index_ = 0;
        ++counter_;
        // A pass in which no child had a frame would find none in any later
        // pass either: the loop ends now instead of running up to 4294967295
        // empty passes one by one.
        if (!passYielded_) counter_ = iterations_;
        passYielded_ = false;
    }
    current_ = nullptr;
    return false;
}

Loop* SuperLoop::step() { return current_ ? current_->step() : nullptr; }

void SuperLoop::add(Loop* child) {
    if (!child) return;
    if (size_ < capacity_) {
        children_[size_++] = child;
    } else {
        delete child;
    }
}
