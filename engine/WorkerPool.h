#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads that help callers with work split in bands. A caller hands
// in a task and takes part in it itself; idle workers join. Workers run at
// the priority of the callers they serve: the pool keeps one crew of
// workers for each priority it is called at (in practice the normal one and
// the editor's idle one), started once, by the first caller at that
// priority, and ended with the pool (each finishes the band it is on). So
// work asked for at idle priority never competes with the threads above it,
// and no worker ever has to be raised again. Calls may come from any thread,
// several at once, and from inside a band: the caller alone can always
// finish its task, so nothing waits on a busy pool. Running a task allocates
// nothing once the caller's crew is there.
class WorkerPool {
public:
    // Band `band` of a task; false when it could not be done.
    using BandFunction = bool (*)(const void* context, uint32_t band);
    struct Task {
        BandFunction run;
        const void* context;
        uint32_t bands;
    };

    // `workers` threads in each crew.
    explicit WorkerPool(uint32_t workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: one worker fewer than there are processors in
    // each crew, ended when the process ends.
    static WorkerPool& shared();

    // The workers of a crew.
    uint32_t workers() const { return workers_; }

    // Runs every band of the task exactly once, on the calling thread and on
    // up to `helpers` workers at its priority, and returns when all are done.
    // False when a band answered false.
    bool run(const Task& task, uint32_t helpers);

private:
    struct Job;
    struct Crew;
    static constexpr uint32_t kMaxCrews = 4;

    Crew* crewFor(int priority);
    static void work(Crew& crew);
    static void runBands(Job& job);

    const uint32_t workers_;
    std::mutex crewsMutex_;
    std::unique_ptr<Crew> crews_[kMaxCrews];
};
