/*
 * Counts running and waiting callers under one mutex: a caller gets a slot, sleeps until `leave`
 * frees one, or is refused. Only an `enter` that returned true may be paired with `leave`.
 */
#include "gallery/CheckGate.h"

bool CheckGate::enter() {
    std::unique_lock<std::mutex> hold(mutex_);
    if (busy_ < running_) {
        ++busy_;
        return true;
    }
    if (queued_ >= waiting_) return false;
    ++queued_;
    free_.wait(hold, [this] { return busy_ < running_; });
    --queued_;
    ++busy_;
    return true;
}

void CheckGate::leave() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        --busy_;
    }
    free_.notify_one();
}

size_t CheckGate::queued() {
    std::lock_guard<std::mutex> hold(mutex_);
    return queued_;
}
