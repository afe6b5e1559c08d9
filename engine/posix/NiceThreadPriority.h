#pragma once
#include "engine/ThreadPriority.h"

// The thread priority where it is a nice value of each thread (Linux); null
// where the system has no per-thread nice value, so that the plain default
// stays.
const ThreadPriority::Scheduler* niceThreadScheduler();
