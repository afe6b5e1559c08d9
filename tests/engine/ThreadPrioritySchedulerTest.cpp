// The thread priority asks the scheduler the program installed; without one
// every thread reads 0, setting succeeds and nothing runs ahead.
#include <gtest/gtest.h>

#include "collection/posix/PosixBackends.h"
#include "engine/ThreadPriority.h"

namespace {

// Shared by the functions of kLevels below and kept from one test to the next, so a test that
// reads it through the scheduler sets it first.
int gLevel = 0;
const ThreadPriority::Scheduler kLevels{[] { return gLevel; },
                                        [](int priority) {
                                            // The refusal comes before the store: set(3) returns
                                            // false and leaves gLevel as it was. There is no lower
                                            // limit, so -2 is accepted.
                                            if (priority > 2) return false;
                                            gLevel = priority;
                                            return true;
                                        },
                                        [](int a, int b) { return a > b; }};

// Declared first in each test, so its destructor also runs when the test ends early and its own
// scheduler setting does not carry over.
struct InstalledAgainAfter {
    ~InstalledAgainAfter() { installPosixBackends(); }
};

TEST(ThreadPriorityScheduler, WithoutOneEveryThreadIsEqual) {
    InstalledAgainAfter restore;
    ThreadPriority::setScheduler(nullptr);
    EXPECT_EQ(0, ThreadPriority::current());
    EXPECT_TRUE(ThreadPriority::set(7));
    EXPECT_EQ(0, ThreadPriority::current());
    EXPECT_FALSE(ThreadPriority::higher(-5, 5));
    EXPECT_FALSE(ThreadPriority::higher(5, -5));
}

TEST(ThreadPriorityScheduler, TheInstalledOneIsAsked) {
    InstalledAgainAfter restore;
    // Not 0, the answer without a scheduler, so current() giving 1 shows that kLevels was asked.
    gLevel = 1;
    ThreadPriority::setScheduler(&kLevels);
    EXPECT_EQ(1, ThreadPriority::current());
    EXPECT_TRUE(ThreadPriority::set(-2));
    EXPECT_EQ(-2, ThreadPriority::current());
    EXPECT_FALSE(ThreadPriority::set(3));  // refused: the level stays
    EXPECT_EQ(-2, ThreadPriority::current());
    EXPECT_TRUE(ThreadPriority::higher(1, 0));
    EXPECT_FALSE(ThreadPriority::higher(0, 1));
}

}  // namespace
