/* Writes down when a program puts pictures into X windows, for
 * tools/measure-startup.py --show: loaded with LD_PRELOAD, it appends one
 * line per event to the file named by TILBEX_PUT_LOG, each with the process,
 * the CLOCK_MONOTONIC time and the process's CPU time (user + system), both
 * in seconds:
 *   PID start WALL CPU            the program's libraries are loaded, main is next
 *   PID dlopen WALL CPU SECONDS NAME   a library opened at run time, and how long that took
 *   PID put WALL CPU W H          XShmPutImage or XPutImage of a W x H picture
 * Only a process's first kMaxPuts pictures and kMaxOpens libraries are
 * written: the start is what this is for. Each line is one write() to a file
 * opened for appending, so that the processes of one program (Wine's) can
 * share the file, and nothing is lost when the program is killed. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPuts = 400, kMaxOpens = 200 };
static int puts_ = 0, opens_ = 0;

static double clock_seconds(clockid_t id) {
    struct timespec t;
    clock_gettime(id, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void note(const char* format, ...) {
    const char* path = getenv("TILBEX_PUT_LOG");
    if (!path) return;
    char line[512];
    int n = snprintf(line, sizeof line, "%d ", (int)getpid());
    va_list args;
    va_start(args, format);
    n += vsnprintf(line + n, sizeof line - n, format, args);
    va_end(args);
    if (n >= (int)sizeof line) n = sizeof line - 1;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line, n);
    (void)ignored;
    close(fd);
}

__attribute__((constructor)) static void started(void) {
    note("start %.6f %.6f\n", clock_seconds(CLOCK_MONOTONIC), clock_seconds(CLOCK_PROCESS_CPUTIME_ID));
}

static void put(unsigned int width, unsigned int height) {
    if (puts_ >= kMaxPuts) return;
    ++puts_;
    note("put %.6f %.6f %u %u\n", clock_seconds(CLOCK_MONOTONIC), clock_seconds(CLOCK_PROCESS_CPUTIME_ID), width,
         height);
}

void* dlopen(const char* name, int flags) {
    static void* (*real)(const char*, int);
    if (!real) real = dlsym(RTLD_NEXT, "dlopen");
    const double wall = clock_seconds(CLOCK_MONOTONIC), cpu = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
    void* handle = real(name, flags);
    if (name && opens_ < kMaxOpens) {
        ++opens_;
        const char* base = strrchr(name, '/');
        note("dlopen %.6f %.6f %.6f %s\n", wall, cpu, clock_seconds(CLOCK_MONOTONIC) - wall, base ? base + 1 : name);
    }
    return handle;
}

Bool XShmPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
                  unsigned int ht, Bool e) {
    static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
    if (!real) real = dlsym(RTLD_NEXT, "XShmPutImage");
    put(wd, ht);
    return real(d, w, gc, i, sx, sy, dx, dy, wd, ht, e);
}

int XPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
              unsigned int ht) {
    static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    if (!real) real = dlsym(RTLD_NEXT, "XPutImage");
    put(wd, ht);
    return real(d, w, gc, i, sx, sy, dx, dy, wd, ht);
}
