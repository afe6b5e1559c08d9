// The calling thread's priority on Windows: its GetThreadPriority level
// (THREAD_PRIORITY_IDLE .. THREAD_PRIORITY_TIME_CRITICAL), which a thread may
// move either way within its process's priority class.
#include "engine/ThreadPriority.h"

#include <windows.h>

namespace ThreadPriority {

int current() {
    const int level = GetThreadPriority(GetCurrentThread());
    return level == THREAD_PRIORITY_ERROR_RETURN ? THREAD_PRIORITY_NORMAL : level;
}

bool set(int priority) { return SetThreadPriority(GetCurrentThread(), priority) != 0; }

bool higher(int a, int b) { return a > b; }

int background() { return THREAD_PRIORITY_LOWEST; }

}  // namespace ThreadPriority
