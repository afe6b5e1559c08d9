#pragma once

// The scheduling priority of the calling thread, so that work handed to
// other threads runs no higher than the thread that asked for it: on Linux
// the thread's nice value, on Windows its GetThreadPriority level. Where the
// system has neither, every thread reads 0 and setting always succeeds.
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

}  // namespace ThreadPriority
