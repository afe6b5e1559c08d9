/*
 * Forwards each call to the scheduler table last installed, or gives a fixed answer while there is
 * none.
 */
#include "engine/ThreadPriority.h"

#include <atomic>

namespace ThreadPriority {

namespace {
std::atomic<const Scheduler*> gScheduler{nullptr};
}  // namespace

int current() {
    const Scheduler* s = gScheduler.load(std::memory_order_acquire);
    return s ? s->current() : 0;
}

bool set(int priority) {
    const Scheduler* s = gScheduler.load(std::memory_order_acquire);
    return s ? s->set(priority) : true;
}

bool higher(int a, int b) {
    const Scheduler* s = gScheduler.load(std::memory_order_acquire);
    return s ? s->higher(a, b) : false;
}

int background() {
    const Scheduler* s = gScheduler.load(std::memory_order_acquire);
    // Only this entry of the table is tested for null before the call; a null one gives 0.
    return s && s->background ? s->background() : 0;
}

// Release pairs with the acquire loads above, so a thread that sees the pointer also sees the
// table filled in before this call.
void setScheduler(const Scheduler* scheduler) { gScheduler.store(scheduler, std::memory_order_release); }

}  // namespace ThreadPriority
