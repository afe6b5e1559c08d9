#pragma once
#include "engine/ThreadPriority.h"

// The thread priority on Windows: its GetThreadPriority level
// (THREAD_PRIORITY_IDLE .. THREAD_PRIORITY_TIME_CRITICAL), which a thread may
// move either way within its process's priority class.
const ThreadPriority::Scheduler& windowsThreadScheduler();
