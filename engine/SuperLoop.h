#pragma once
#include <cstdint>
#include <memory>

#include "engine/Loop.h"

// A block: runs its children in order, `iterations` times over. Owns its children.
class SuperLoop : public Loop {
public:
    SuperLoop(uint32_t iterations, uint32_t capacity);
    ~SuperLoop() override;
    SuperLoop(const SuperLoop&) = delete;
    SuperLoop& operator=(const SuperLoop&) = delete;

    void reset() override;
    bool isRunning() override;
    Loop* step() override;

    // Appends a child and takes ownership; beyond the capacity it is destroyed at once.
    void add(Loop* child);

    uint32_t size() const { return size_; }
    uint32_t capacity() const { return capacity_; }
    uint32_t iterations() const { return iterations_; }
    uint32_t counter() const { return counter_; }
    uint32_t index() const { return index_; }
    Loop* current() const { return current_; }
    Loop* child(uint32_t i) const { return i < size_ ? children_[i] : nullptr; }

private:
    Loop* current_ = nullptr;
    std::unique_ptr<Loop*[]> children_;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
    uint32_t iterations_ = 0;
    uint32_t index_ = 0;
    uint32_t counter_ = 0;
    bool passYielded_ = false;  // some child had a frame in the current pass
};
