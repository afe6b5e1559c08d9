// The calling thread's priority where it is a nice value (Linux, where nice
// belongs to each thread) or where there is none. The Windows form lives in
// engine/win/.
#include "engine/ThreadPriority.h"

#if !defined(_WIN32)

#if defined(__linux__)
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ThreadPriority {

#if defined(__linux__)

namespace {
id_t self() { return id_t(syscall(SYS_gettid)); }
}  // namespace

int current() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self());
    return errno ? 0 : nice;
}

bool set(int priority) { return setpriority(PRIO_PROCESS, self(), priority) == 0; }

// A smaller nice value runs ahead.
bool higher(int a, int b) { return a < b; }

int background() { return 19; }

#else

int current() { return 0; }
bool set(int) { return true; }
bool higher(int, int) { return false; }
int background() { return 0; }

#endif

}  // namespace ThreadPriority

#endif
