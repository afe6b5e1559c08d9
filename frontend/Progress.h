#pragma once
#include <chrono>
#include <cstdint>

// "frame N of M, R frames a second" on the error stream while a render or
// film of many frames is made, rewritten in place a few times a second and
// cleared at the end; only when the error stream is a terminal, so that
// pipes and logs stay quiet.
class Progress {
public:
    explicit Progress(uint32_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void frameDone(uint32_t frame);

private:
    using Clock = std::chrono::steady_clock;
    bool terminal_;
    bool shown_ = false;
    uint32_t total_;
    Clock::time_point start_;
    Clock::time_point next_;
};
