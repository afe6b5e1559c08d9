#pragma once
#include <cstdint>

class Buffer;

// A scene effect of `length` frames: frame f (0 .. length-1) maps the canvas
// into the target.
class Transition {
public:
    explicit Transition(uint32_t length) : length_(length) {}
    virtual ~Transition() = default;
    uint32_t length() const { return length_; }
    virtual void apply(uint32_t frame, Buffer& target, Buffer& canvas) = 0;

private:
    uint32_t length_;
};
