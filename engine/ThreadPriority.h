#pragma once

// The scheduling priority of the calling thread, so that work handed to
// other threads runs no higher than the thread that asked for it: on Linux
// the thread's nice value, on Windows its GetThreadPriority level. The
// platform hands in its scheduler at start; without one every thread reads
// 0 and setting always succeeds.
namespace ThreadPriority {

// The calling thread's priority.
int current();
// Moves the calling thread to `priority`; false when the system refused it
// (on Linux an unprivileged thread may lower its priority but not raise it).
bool set(int priority);
// Whether `a` runs ahead of `b`.
bool higher(int a, int b);
// The priority of work that must never hold up the thread that shows
// frames, such as compiling the next painting while one is on show: the
// lowest nice value on Linux, THREAD_PRIORITY_LOWEST on Windows (idle would
// wait behind any busy program of normal priority), 0 elsewhere.
int background();

// How a platform reads and sets a thread's priority.
struct Scheduler {
    int (*current)();
    bool (*set)(int priority);
    bool (*higher)(int a, int b);
    int (*background)();
};
// Installs `scheduler` (not copied; it must outlive its use), or the plain
// none for null. Meant for the program's start, before threads ask.
void setScheduler(const Scheduler* scheduler);

}  // namespace ThreadPriority
