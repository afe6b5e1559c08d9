// The Windows scheduler the module installs: a thread's GetThreadPriority
// level, read and moved either way, and the worker pool's helpers running at
// the level of the thread that asked (the editor's preview compiles at idle
// priority, so its helpers must too).
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "engine/ThreadPriority.h"
#include "engine/WorkerPool.h"
#include "engine/win/ThreadPriority.h"

namespace {

class WindowsThreadPriority : public ::testing::Test {
protected:
    void SetUp() override { ThreadPriority::setScheduler(&windowsThreadScheduler()); }
    void TearDown() override { ThreadPriority::setScheduler(nullptr); }
};

TEST_F(WindowsThreadPriority, LevelsAreReadAndMovedEitherWay) {
    std::thread([] {
        EXPECT_EQ(THREAD_PRIORITY_NORMAL, ThreadPriority::current());
        EXPECT_TRUE(ThreadPriority::set(THREAD_PRIORITY_IDLE));
        EXPECT_EQ(THREAD_PRIORITY_IDLE, ThreadPriority::current());
        EXPECT_TRUE(ThreadPriority::set(THREAD_PRIORITY_ABOVE_NORMAL));
        EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, ThreadPriority::current());
        EXPECT_FALSE(ThreadPriority::set(12345));
    }).join();
    EXPECT_TRUE(ThreadPriority::higher(THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_IDLE));
    EXPECT_FALSE(ThreadPriority::higher(THREAD_PRIORITY_IDLE, THREAD_PRIORITY_NORMAL));
}

struct Levels {
    std::mutex mutex;
    std::set<int> seen;
    static bool band(const void* context, uint32_t) {
        Levels& l = *const_cast<Levels*>(static_cast<const Levels*>(context));
        Sleep(1);
        std::lock_guard<std::mutex> hold(l.mutex);
        l.seen.insert(GetThreadPriority(GetCurrentThread()));
        return true;
    }
};

TEST_F(WindowsThreadPriority, HelpersRunAtTheCallersLevel) {
    WorkerPool pool(3);
    Levels idle;
    std::thread([&] {
        ASSERT_TRUE(ThreadPriority::set(THREAD_PRIORITY_IDLE));
        EXPECT_TRUE(pool.run(WorkerPool::Task{&Levels::band, &idle, 24}, 3));
    }).join();
    EXPECT_EQ(std::set<int>{THREAD_PRIORITY_IDLE}, idle.seen);

    Levels normal;
    EXPECT_TRUE(pool.run(WorkerPool::Task{&Levels::band, &normal, 24}, 3));
    EXPECT_EQ(std::set<int>{THREAD_PRIORITY_NORMAL}, normal.seen);
}

}  // namespace
