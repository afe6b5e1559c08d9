#pragma once
#include <cstdint>

// A node of a scenario tree. Per frame the pattern asks the root `isRunning`,
// which moves the tree to the leaf whose turn it is, then `step`s it, which
// consumes one frame of that leaf and answers the leaf when it draws.
class Loop {
public:
    static constexpr uint32_t kEternity = 0xFFFFFFFFu;

    virtual ~Loop() = default;
    virtual void reset() = 0;
    virtual bool isRunning() = 0;
    virtual Loop* step() = 0;
};
