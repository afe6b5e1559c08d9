#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>

// The checks of scripts that may run at once (each is a worker process) and
// the posts that may wait for one; a post beyond both is turned away at once
// (503 with Retry-After) instead of tying up a connection.
class CheckGate {
public:
    CheckGate(size_t running, size_t waiting) : running_(running ? running : 1), waiting_(waiting) {}

    // Waits for a free check; false at once when the queue is full.
    bool enter();
    void leave();
    // Posts waiting now.
    size_t queued();

    // Holds a check from enter() to the end of its scope.
    class Pass {
    public:
        explicit Pass(CheckGate& gate) : gate_(gate), entered_(gate.enter()) {}
        ~Pass() {
            if (entered_) gate_.leave();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        bool entered() const { return entered_; }

    private:
        CheckGate& gate_;
        bool entered_;
    };

private:
    size_t running_;
    size_t waiting_;
    size_t busy_ = 0;
    size_t queued_ = 0;
    std::mutex mutex_;
    std::condition_variable free_;
};
