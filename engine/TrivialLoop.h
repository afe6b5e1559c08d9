#pragma once
#include <cstdint>

#include "engine/Loop.h"

// A leaf of `length` frames in which nothing is drawn: `pause` and `show`.
class TrivialLoop : public Loop {
public:
    explicit TrivialLoop(uint32_t length) : length_(length) {}
    void reset() override { count_ = 0; }
    bool isRunning() override { return count_ < length_; }
    Loop* step() override {
        ++count_;
        return nullptr;
    }
    uint32_t length() const { return length_; }
    uint32_t count() const { return count_; }

private:
    uint32_t length_;
    uint32_t count_ = 0;
};
