/* Counts the pictures a program puts into X windows (XShmPutImage and
 * XPutImage), for tools/measure-show.sh: loaded with LD_PRELOAD, it writes
 * the count and the time since the program started to the file named by
 * TILBEX_COUNT_FILE, at most ten times a second. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static unsigned long puts_ = 0;
static double started = -1, written = 0;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static void counted(void) {
    const double t = now();
    if (started < 0) started = t;
    ++puts_;
    if (t - written < 0.1) return;
    written = t;
    const char* path = getenv("TILBEX_COUNT_FILE");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    fprintf(f, "%lu %.3f %.3f\n", puts_, t - started, t);
    fclose(f);
}

Bool XShmPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
                  unsigned int ht, Bool e) {
    static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
    if (!real) real = dlsym(RTLD_NEXT, "XShmPutImage");
    counted();
    return real(d, w, gc, i, sx, sy, dx, dy, wd, ht, e);
}

int XPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
              unsigned int ht) {
    static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    if (!real) real = dlsym(RTLD_NEXT, "XPutImage");
    counted();
    return real(d, w, gc, i, sx, sy, dx, dy, wd, ht);
}
