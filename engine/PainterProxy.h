#pragma once
#include <cstdint>

#include "engine/Loop.h"

class Buffer;

// A leaf that draws: a fixed number of frames, each painted into a buffer.
class PainterProxy : public Loop {
public:
    explicit PainterProxy(uint32_t length) : length_(length) {}
    void reset() override { count_ = 0; }
    bool isRunning() override { return count_ < length_; }
    Loop* step() override {
        ++count_;
        return this;
    }
    // Draws this frame of the painter into the buffer.
    virtual void paint(Buffer& buffer) = 0;

    uint32_t length() const { return length_; }
    uint32_t count() const { return count_; }

private:
    uint32_t length_;
    uint32_t count_ = 0;
};
