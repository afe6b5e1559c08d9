#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of worker threads that help callers with work split in bands.
// The workers are started once, with the pool, and ended with it: each
// finishes the band it is on. A caller hands in a task and takes part in it
// itself; idle workers join, each running the task at the caller's priority
// (ThreadPriority), so that work asked for at idle priority never competes
// with the threads above it. Calls may come from any thread, several at
// once, and from inside a band: the caller alone can always finish its task,
// so nothing waits on a busy pool. Running a task allocates nothing.
class WorkerPool {
public:
    // Band `band` of a task; false when it could not be done.
    using BandFunction = bool (*)(const void* context, uint32_t band);
    struct Task {
        BandFunction run;
        const void* context;
        uint32_t bands;
    };

    explicit WorkerPool(uint32_t workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: one worker fewer than there are processors,
    // started on first use, ended when the process ends.
    static WorkerPool& shared();

    // The workers that could be started.
    uint32_t workers() const { return uint32_t(threads_.size()); }

    // Runs every band of the task exactly once, on the calling thread and on
    // up to `helpers` workers, and returns when all are done. False when a
    // band answered false.
    bool run(const Task& task, uint32_t helpers);

private:
    struct Job;

    void work();
    Job* pick(int floor, bool bounded);
    static void runBands(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;      // a job came, or the pool ends
    std::condition_variable finished_;  // a worker left a job
    Job* jobs_ = nullptr;               // jobs that take helpers, oldest first
    bool stop_ = false;
    std::vector<std::thread> threads_;
};
