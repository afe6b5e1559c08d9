// The workers wait on one condition variable for jobs. A job lives on its
// caller's stack and is listed while it takes helpers; the caller wakes one
// worker, and each worker that joins wakes the next while the job has room.
// A worker joins a job under the lock (counted in `joined`), claims bands with an atomic counter
// until none is left, and leaves under the lock. The caller claims bands the
// same way, unlists the job and waits until every helper has left, so the
// job is not touched after the caller returns.
#include "engine/WorkerPool.h"

#include <algorithm>
#include <atomic>

#include "engine/ThreadPriority.h"

struct WorkerPool::Job {
    Task task;
    int priority;
    uint32_t wanted;  // helpers it takes at most
    uint32_t joined;  // helpers on it now (under the lock)
    std::atomic<uint32_t> next{0};
    std::atomic<bool> failed{false};
    Job* later = nullptr;
};

WorkerPool::WorkerPool(uint32_t workers) {
    threads_.reserve(workers);
    for (uint32_t i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (...) {
            break;  // no more threads to be had: the ones running will do
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool([] {
        const unsigned n = std::thread::hardware_concurrency();
        return n > 1 ? uint32_t(std::min(n, 64u)) - 1 : 0u;
    }());
    return pool;
}

void WorkerPool::runBands(Job& job) {
    for (;;) {
        const uint32_t band = job.next.fetch_add(1, std::memory_order_relaxed);
        if (band >= job.task.bands) return;
        if (!job.task.run(job.task.context, band)) job.failed.store(true, std::memory_order_relaxed);
    }
}

// The oldest job with bands left and room for a helper whose priority this
// worker can take: none above `floor` when `bounded`.
WorkerPool::Job* WorkerPool::pick(int floor, bool bounded) {
    for (Job* job = jobs_; job; job = job->later) {
        if (job->joined >= job->wanted) continue;
        if (job->next.load(std::memory_order_relaxed) >= job->task.bands) continue;
        if (bounded && ThreadPriority::higher(job->priority, floor)) continue;
        return job;
    }
    return nullptr;
}

void WorkerPool::work() {
    int priority = ThreadPriority::current();
    // Once the system has refused to raise this worker, it takes no job above
    // where it stands.
    bool bounded = false;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Job* job = pick(priority, bounded);
        if (!job) {
            if (stop_) return;
            wake_.wait(lock);
            continue;
        }
        ++job->joined;
        // Workers wake one another in turn, each while the job still has room
        // and bands left, rather than all at once on one lock.
        const bool more = pick(priority, bounded) == job;
        lock.unlock();
        if (more) wake_.notify_one();
        bool taken = true;
        if (job->priority != priority) {
            if (ThreadPriority::set(job->priority)) {
                priority = job->priority;
            } else {
                priority = ThreadPriority::current();
                taken = !ThreadPriority::higher(job->priority, priority);
                bounded = true;
            }
        }
        if (taken) runBands(*job);
        lock.lock();
        if (--job->joined == 0) finished_.notify_all();
    }
}

bool WorkerPool::run(const Task& task, uint32_t helpers) {
    if (task.bands == 0) return true;
    helpers = std::min({helpers, workers(), task.bands - 1});
    Job job{task, 0, helpers, 0};
    if (helpers > 0) {
        job.priority = ThreadPriority::current();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Job** end = &jobs_;
            while (*end) end = &(*end)->later;
            *end = &job;
        }
        wake_.notify_one();
    }
    runBands(job);
    if (helpers > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (Job** at = &jobs_; *at; at = &(*at)->later)
            if (*at == &job) {
                *at = job.later;
                break;
            }
        finished_.wait(lock, [&] { return job.joined == 0; });
    }
    return !job.failed.load(std::memory_order_relaxed);
}
