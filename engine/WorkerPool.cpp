// Each crew's workers wait on one condition variable for jobs. A job lives on
// its caller's stack and is listed with its crew while it takes helpers; the
// caller wakes one worker, and each worker that joins wakes the next while
// the job has room (under Wine every contended lock is a round trip to the
// server, so workers are not woken all at once on one lock). A worker joins
// a job under the lock (counted in `joined`), claims bands with an atomic
// counter until none is left, and leaves under the lock. The caller claims
// bands the same way, unlists the job and waits until every helper has
// left, so the job is not touched after the caller returns.
#include "engine/WorkerPool.h"

#include <algorithm>
#include <atomic>

#include "engine/ThreadPriority.h"

struct WorkerPool::Job {
    Task task;
    uint32_t wanted;  // helpers it takes at most
    uint32_t joined;  // helpers on it now (under the lock)
    std::atomic<uint32_t> next{0};
    std::atomic<bool> failed{false};
    Job* later = nullptr;
};

struct WorkerPool::Crew {
    explicit Crew(int p) : priority(p) {}
    const int priority;
    std::mutex mutex;
    std::condition_variable wake;      // a job came, or the pool ends
    std::condition_variable finished;  // a worker left a job
    Job* jobs = nullptr;               // jobs that take helpers, oldest first
    bool stop = false;
    std::vector<std::thread> threads;

    // The oldest job with bands left and room for a helper.
    Job* pick() const {
        for (Job* job = jobs; job; job = job->later)
            if (job->joined < job->wanted && job->next.load(std::memory_order_relaxed) < job->task.bands) return job;
        return nullptr;
    }
};

WorkerPool::WorkerPool(uint32_t workers) : workers_(workers) {}

WorkerPool::~WorkerPool() {
    for (auto& crew : crews_) {
        if (!crew) continue;
        {
            std::lock_guard<std::mutex> lock(crew->mutex);
            crew->stop = true;
        }
        crew->wake.notify_all();
        for (std::thread& t : crew->threads) t.join();
    }
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool([] {
        const unsigned n = std::thread::hardware_concurrency();
        return n > 1 ? uint32_t(std::min(n, 64u)) - 1 : 0u;
    }());
    return pool;
}

// The crew of a priority, started by this first caller at that priority, so
// that its threads begin at it (Linux threads take their creator's nice
// value; elsewhere each worker moves itself there). Null when there is no
// room for another crew.
WorkerPool::Crew* WorkerPool::crewFor(int priority) {
    std::lock_guard<std::mutex> lock(crewsMutex_);
    for (auto& crew : crews_) {
        if (crew && crew->priority == priority) return crew.get();
        if (crew) continue;
        crew = std::make_unique<Crew>(priority);
        Crew& made = *crew;
        made.threads.reserve(workers_);
        for (uint32_t i = 0; i < workers_; ++i) {
            try {
                made.threads.emplace_back([&made] { work(made); });
            } catch (...) {
                break;  // no more threads to be had: the ones running will do
            }
        }
        return &made;
    }
    return nullptr;
}

void WorkerPool::runBands(Job& job) {
    for (;;) {
        const uint32_t band = job.next.fetch_add(1, std::memory_order_relaxed);
        if (band >= job.task.bands) return;
        if (!job.task.run(job.task.context, band)) job.failed.store(true, std::memory_order_relaxed);
    }
}

void WorkerPool::work(Crew& crew) {
    // A worker the system will not move to its crew's priority takes no job.
    const bool placed = ThreadPriority::current() == crew.priority || ThreadPriority::set(crew.priority);
    std::unique_lock<std::mutex> lock(crew.mutex);
    for (;;) {
        Job* job = placed ? crew.pick() : nullptr;
        if (!job) {
            if (crew.stop) return;
            crew.wake.wait(lock);
            continue;
        }
        ++job->joined;
        const bool more = crew.pick() == job;
        lock.unlock();
        if (more) crew.wake.notify_one();
        runBands(*job);
        lock.lock();
        if (--job->joined == 0) crew.finished.notify_all();
    }
}

bool WorkerPool::run(const Task& task, uint32_t helpers) {
    if (task.bands == 0) return true;
    helpers = std::min({helpers, workers_, task.bands - 1});
    Crew* crew = helpers > 0 ? crewFor(ThreadPriority::current()) : nullptr;
    if (crew && crew->threads.empty()) crew = nullptr;
    Job job{task, crew ? helpers : 0, 0};
    if (crew) {
        {
            std::lock_guard<std::mutex> lock(crew->mutex);
            Job** end = &crew->jobs;
            while (*end) end = &(*end)->later;
            *end = &job;
        }
        crew->wake.notify_one();
    }
    runBands(job);
    if (crew) {
        std::unique_lock<std::mutex> lock(crew->mutex);
        for (Job** at = &crew->jobs; *at; at = &(*at)->later)
            if (*at == &job) {
                *at = job.later;
                break;
            }
        crew->finished.wait(lock, [&] { return job.joined == 0; });
    }
    return !job.failed.load(std::memory_order_relaxed);
}
