// The worker pool: every band once, whoever runs it and however many callers
// come at once (also from inside a band); failures reach the caller; bands
// run at the caller's priority; a pool ends cleanly, busy or idle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/ThreadPriority.h"
#include "engine/WorkerPool.h"

namespace {

// A task that counts how often each band ran, where and at what priority.
struct Tally {
    explicit Tally(uint32_t bands, int sleepMicros = 0) : runs(bands), sleepMicros(sleepMicros) {
        for (auto& r : runs) r = 0;
    }
    std::vector<std::atomic<int>> runs;
    int sleepMicros;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::set<int> priorities;
    uint32_t failAt = ~0u;

    WorkerPool::Task task() const { return WorkerPool::Task{&Tally::band, this, uint32_t(runs.size())}; }
    static bool band(const void* context, uint32_t i) {
        Tally& t = *const_cast<Tally*>(static_cast<const Tally*>(context));
        t.runs[i].fetch_add(1);
        if (t.sleepMicros) std::this_thread::sleep_for(std::chrono::microseconds(t.sleepMicros));
        std::lock_guard<std::mutex> lock(t.mutex);
        t.threads.insert(std::this_thread::get_id());
        t.priorities.insert(ThreadPriority::current());
        return i != t.failAt;
    }
    bool eachOnce() const {
        for (const auto& r : runs)
            if (r.load() != 1) return false;
        return true;
    }
};

TEST(WorkerPool, EveryBandOnceOnSeveralThreads) {
    WorkerPool pool(3);
    ASSERT_EQ(pool.workers(), 3u);
    Tally t(40, 2000);
    EXPECT_TRUE(pool.run(t.task(), 3));
    EXPECT_TRUE(t.eachOnce());
    EXPECT_GT(t.threads.size(), 1u);
    EXPECT_LE(t.threads.size(), 4u);

    // No helpers asked for, or a pool without workers: the caller alone.
    for (uint32_t workers : {0u, 2u}) {
        WorkerPool small(workers);
        Tally alone(10);
        EXPECT_TRUE(small.run(alone.task(), workers == 0 ? 5 : 0));
        EXPECT_TRUE(alone.eachOnce());
        EXPECT_EQ(alone.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
    Tally none(0);
    EXPECT_TRUE(pool.run(none.task(), 3));
}

TEST(WorkerPool, AFailedBandFailsTheCallAndTheRestStillRun) {
    WorkerPool pool(2);
    Tally t(30, 200);
    t.failAt = 17;
    EXPECT_FALSE(pool.run(t.task(), 2));
    EXPECT_TRUE(t.eachOnce());
    Tally next(30);
    EXPECT_TRUE(pool.run(next.task(), 2));  // the failure stays with its call
}

// Callers on several threads at once, each of whose bands starts a task of
// its own: nothing deadlocks and no band is lost or run twice.
TEST(WorkerPool, ManyCallersAndNestedTasks) {
    WorkerPool pool(3);
    struct Outer {
        WorkerPool* pool;
        std::vector<std::unique_ptr<Tally>> inner;
        static bool band(const void* context, uint32_t i) {
            const Outer& o = *static_cast<const Outer*>(context);
            return o.pool->run(o.inner[i]->task(), 3);
        }
    };
    std::vector<std::unique_ptr<Outer>> outers;
    for (int c = 0; c < 4; ++c) {
        auto o = std::make_unique<Outer>();
        o->pool = &pool;
        for (int b = 0; b < 12; ++b) o->inner.push_back(std::make_unique<Tally>(9, b % 3 == 0 ? 100 : 0));
        outers.push_back(std::move(o));
    }
    std::atomic<int> succeeded{0};
    std::vector<std::thread> callers;
    for (auto& o : outers)
        callers.emplace_back([&, outer = o.get()] {
            if (pool.run(WorkerPool::Task{&Outer::band, outer, 12}, 3)) ++succeeded;
        });
    for (auto& c : callers) c.join();
    EXPECT_EQ(succeeded.load(), 4);
    for (auto& o : outers)
        for (auto& t : o->inner) EXPECT_TRUE(t->eachOnce());
}

// A caller at a lower priority gets every band run at its priority, and a
// later caller at the normal priority gets its own again, with helpers: the
// workers that served the lower priority are never asked to come back up
// (which an unprivileged Linux thread may not).
TEST(WorkerPool, BandsRunAtTheCallersPriority) {
    WorkerPool pool(3);
    const int normal = ThreadPriority::current();
    int lowered = normal;
    Tally low(24, 1000);
    std::thread background([&] {
        // Nice 10 on Linux; elsewhere whatever the system has below normal.
        const int below = normal + (ThreadPriority::higher(normal + 1, normal) ? -1 : 1) * 5;
        if (ThreadPriority::set(below)) lowered = ThreadPriority::current();
        EXPECT_TRUE(pool.run(low.task(), 3));
    });
    background.join();
    EXPECT_TRUE(low.eachOnce());
    EXPECT_EQ(low.priorities, std::set<int>{lowered});

    Tally high(24, 1000);
    EXPECT_TRUE(pool.run(high.task(), 3));
    EXPECT_TRUE(high.eachOnce());
    EXPECT_EQ(high.priorities, std::set<int>{normal});
    EXPECT_GT(high.threads.size(), 1u);
}

// A pool ends whether its workers are idle, have never had a task, or are
// still helping another thread's task when it goes.
TEST(WorkerPool, EndsCleanly) {
    { WorkerPool idle(4); }
    {
        WorkerPool used(4);
        Tally t(16, 100);
        EXPECT_TRUE(used.run(t.task(), 4));
    }
    auto pool = std::make_unique<WorkerPool>(2);
    Tally t(20, 1000);
    std::thread caller([&] { EXPECT_TRUE(pool->run(t.task(), 2)); });
    caller.join();
    pool.reset();
    EXPECT_TRUE(t.eachOnce());
}

}  // namespace
