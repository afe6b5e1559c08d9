/*
 * Serves the calling thread's nice value through a table of functions; off Linux the table is
 * null.
 */
#include "engine/posix/NiceThreadPriority.h"

#if defined(__linux__)
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(__linux__)

namespace {

// Given a thread id, PRIO_PROCESS reaches that one thread on Linux, not the whole process.
id_t self() { return id_t(syscall(SYS_gettid)); }

int current() {
    // -1 is also a valid nice value, so only errno tells a failure, which reads as 0.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self());
    return errno ? 0 : nice;
}

bool set(int priority) { return setpriority(PRIO_PROCESS, self(), priority) == 0; }

// A smaller nice value runs ahead.
bool higher(int a, int b) { return a < b; }

// The lowest of the nice values.
int background() { return 19; }

const ThreadPriority::Scheduler kNice{&current, &set, &higher, &background};

}  // namespace

const ThreadPriority::Scheduler* niceThreadScheduler() { return &kNice; }

#else

const ThreadPriority::Scheduler* niceThreadScheduler() { return nullptr; }

#endif
