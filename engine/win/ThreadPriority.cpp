/*
 * Serves the calling thread's Windows priority level through a table of functions; a larger level
 * runs ahead.
 */
#include "engine/win/ThreadPriority.h"

#include <windows.h>

namespace {

int current() {
    const int level = GetThreadPriority(GetCurrentThread());
    // A failed read counts as normal, so the error value never passes for a level.
    return level == THREAD_PRIORITY_ERROR_RETURN ? THREAD_PRIORITY_NORMAL : level;
}

bool set(int priority) { return SetThreadPriority(GetCurrentThread(), priority) != 0; }

bool higher(int a, int b) { return a > b; }

int background() { return THREAD_PRIORITY_LOWEST; }

const ThreadPriority::Scheduler kLevels{&current, &set, &higher, &background};

}  // namespace

const ThreadPriority::Scheduler& windowsThreadScheduler() { return kLevels; }
