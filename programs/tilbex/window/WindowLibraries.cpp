// The window libraries (SDL2, SDL2_ttf, Xlib and its shared-memory
// extension) are opened when the first of their functions is called, not
// when the program starts. Linked directly, SDL2 brings 63 shared libraries
// into every run of the tool, and `tilbex --version`, `check`, `render` or
// `list`, which open no window, spent most of their time loading them.
//
// Each function the window code calls is defined here under its own name and
// forwards to the library's, found with dlsym on its first call; the callers
// are the same as with the libraries linked. Without a library the functions
// answer as the library does when it fails: SDL_Init and TTF_Init -1 (and
// SDL_GetError says which library is missing), XOpenDisplay no display, the
// rest zero or nothing, which the callers never reach past a failed start.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(TILBEX_HAVE_TTF)
#include <SDL_ttf.h>
#endif
#if defined(TILBEX_HAVE_X11)
#include <X11/Xlib.h>
#endif
#if defined(TILBEX_HAVE_XSHM)
#include <X11/extensions/XShm.h>
#endif

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

enum Library { kSdl, kTtf, kX11, kXext, kLibraries };

// Debian's run-time names (the packages libsdl2-2.0-0, libsdl2-ttf-2.0-0,
// libx11-6, libxext6).
const char* const kNames[kLibraries] = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libX11.so.6", "libXext.so.6"};

std::once_flag opened[kLibraries];
void* handles[kLibraries];
char missing[256];

void* library(Library which) {
    std::call_once(opened[which], [which] {
        // Global, as a linked library is: a library loaded with LD_PRELOAD
        // that wraps one of these functions (tools/measure/frame-counter.c
        // counts XShmPutImage) finds the real one after itself.
        handles[which] = dlopen(kNames[which], RTLD_NOW | RTLD_GLOBAL);
        if (!handles[which]) {
            const char* why = dlerror();
            std::snprintf(missing, sizeof missing, "%s could not be loaded: %s", kNames[which], why ? why : "");
        }
    });
    return handles[which];
}

// The function of that name, looked up once: the first definition after
// this program, as a call to a linked library finds it (a preloaded wrapper,
// else the library's own); none without the library (or without the
// function in an older one).
void* symbol(Library which, const char* name, std::atomic<void*>& slot) {
    void* f = slot.load(std::memory_order_acquire);
    if (f) return f;
    void* handle = library(which);
    if (!handle) return nullptr;
    f = dlsym(RTLD_NEXT, name);
    if (!f) f = dlsym(handle, name);
    slot.store(f, std::memory_order_release);
    return f;
}

}  // namespace

// FORWARD(library, result, name, (parameters), (arguments), answer without the library)
#define TILBEX_FORWARD(lib, R, name, params, args, fallback)                              \
    extern "C" R name params {                                                          \
        static std::atomic<void*> slot{nullptr};                                        \
        void* f = symbol(lib, #name, slot);                                             \
        if (!f) return fallback;                                                        \
        return reinterpret_cast<R(*) params>(f) args;                                   \
    }
#define TILBEX_FORWARD_VOID(lib, name, params, args)                                    \
    extern "C" void name params {                                                       \
        static std::atomic<void*> slot{nullptr};                                        \
        if (void* f = symbol(lib, #name, slot)) reinterpret_cast<void(*) params>(f) args; \
    }

extern "C" const char* SDL_GetError(void) {
    static std::atomic<void*> slot{nullptr};
    void* f = symbol(kSdl, "SDL_GetError", slot);
    if (!f) return missing;
    return reinterpret_cast<const char* (*)(void)>(f)();
}

TILBEX_FORWARD(kSdl, int, SDL_Init, (Uint32 flags), (flags), -1)
TILBEX_FORWARD_VOID(kSdl, SDL_Quit, (void), ())
TILBEX_FORWARD(kSdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
TILBEX_FORWARD(kSdl, const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
TILBEX_FORWARD(kSdl, int, SDL_GetNumVideoDisplays, (void), (), -1)
TILBEX_FORWARD(kSdl, int, SDL_GetDisplayBounds, (int display, SDL_Rect* rect), (display, rect), -1)
TILBEX_FORWARD(kSdl, int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect), -1)
TILBEX_FORWARD(kSdl, Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y), 0)
TILBEX_FORWARD(kSdl, Uint64, SDL_GetPerformanceCounter, (void), (), 0)
TILBEX_FORWARD(kSdl, Uint64, SDL_GetPerformanceFrequency, (void), (), 1)
TILBEX_FORWARD(kSdl, Uint64, SDL_GetTicks64, (void), (), 0)
TILBEX_FORWARD(kSdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags), nullptr)
TILBEX_FORWARD(kSdl, SDL_Window*, SDL_CreateWindowFrom, (const void* data), (data), nullptr)
TILBEX_FORWARD_VOID(kSdl, SDL_DestroyWindow, (SDL_Window * window), (window))
TILBEX_FORWARD(kSdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
TILBEX_FORWARD(kSdl, Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
TILBEX_FORWARD_VOID(kSdl, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
TILBEX_FORWARD_VOID(kSdl, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TILBEX_FORWARD(kSdl, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window), nullptr)
TILBEX_FORWARD(kSdl, SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info),
               SDL_FALSE)
TILBEX_FORWARD_VOID(kSdl, SDL_RaiseWindow, (SDL_Window * window), (window))
TILBEX_FORWARD(kSdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
TILBEX_FORWARD_VOID(kSdl, SDL_SetWindowBordered, (SDL_Window * window, SDL_bool bordered), (window, bordered))
TILBEX_FORWARD_VOID(kSdl, SDL_SetWindowResizable, (SDL_Window * window, SDL_bool resizable), (window, resizable))
TILBEX_FORWARD_VOID(kSdl, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
TILBEX_FORWARD_VOID(kSdl, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))
TILBEX_FORWARD_VOID(kSdl, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
TILBEX_FORWARD_VOID(kSdl, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon), (window, icon))
TILBEX_FORWARD(kSdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
               (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
               (pixels, width, height, depth, pitch, format), nullptr)
TILBEX_FORWARD(kSdl, int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int count),
               (window, rects, count), -1)
TILBEX_FORWARD(kSdl, int, SDL_ShowCursor, (int toggle), (toggle), -1)
TILBEX_FORWARD(kSdl, Uint8, SDL_EventState, (Uint32 type, int state), (type, state), 0)
TILBEX_FORWARD(kSdl, int, SDL_PollEvent, (SDL_Event * event), (event), 0)
TILBEX_FORWARD(kSdl, int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
TILBEX_FORWARD(kSdl, int, SDL_PushEvent, (SDL_Event * event), (event), -1)
TILBEX_FORWARD(kSdl, Uint32, SDL_RegisterEvents, (int count), (count), Uint32(-1))
TILBEX_FORWARD(kSdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface), -1)
TILBEX_FORWARD_VOID(kSdl, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
TILBEX_FORWARD_VOID(kSdl, SDL_FreeSurface, (SDL_Surface * surface), (surface))
TILBEX_FORWARD(kSdl, SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface * surface, Uint32 format, Uint32 flags),
               (surface, format, flags), nullptr)
TILBEX_FORWARD(kSdl, int, SDL_ConvertPixels,
               (int width, int height, Uint32 fromFormat, const void* from, int fromPitch, Uint32 toFormat, void* to,
                int toPitch),
               (width, height, fromFormat, from, fromPitch, toFormat, to, toPitch), -1)

#if defined(TILBEX_HAVE_TTF)
TILBEX_FORWARD(kTtf, int, TTF_Init, (void), (), -1)
TILBEX_FORWARD(kTtf, int, TTF_WasInit, (void), (), 0)
TILBEX_FORWARD(kTtf, TTF_Font*, TTF_OpenFont, (const char* file, int size), (file, size), nullptr)
TILBEX_FORWARD_VOID(kTtf, TTF_CloseFont, (TTF_Font * font), (font))
TILBEX_FORWARD_VOID(kTtf, TTF_SetFontHinting, (TTF_Font * font, int hinting), (font, hinting))
TILBEX_FORWARD(kTtf, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h), (font, text, w, h), -1)
TILBEX_FORWARD(kTtf, SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color colour),
               (font, text, colour), nullptr)
#endif

#if defined(TILBEX_HAVE_X11)
TILBEX_FORWARD(kX11, Display*, XOpenDisplay, (const char* name), (name), nullptr)
TILBEX_FORWARD(kX11, int, XCloseDisplay, (Display * display), (display), 0)
TILBEX_FORWARD(kX11, XErrorHandler, XSetErrorHandler, (XErrorHandler handler), (handler), nullptr)
TILBEX_FORWARD(kX11, int, XFlush, (Display * display), (display), 0)
TILBEX_FORWARD(kX11, Atom, XInternAtom, (Display * display, const char* name, Bool onlyIfExists),
               (display, name, onlyIfExists), None)
TILBEX_FORWARD(kX11, int, XGetWindowProperty,
               (Display * display, Window window, Atom property, long offset, long length, Bool remove, Atom type,
                Atom* actualType, int* actualFormat, unsigned long* items, unsigned long* after, unsigned char** data),
               (display, window, property, offset, length, remove, type, actualType, actualFormat, items, after, data),
               BadImplementation)
TILBEX_FORWARD(kX11, int, XFree, (void* data), (data), 0)
TILBEX_FORWARD(kX11, int, XSync, (Display * display, Bool discard), (display, discard), 0)
TILBEX_FORWARD(kX11, int, XScreenNumberOfScreen, (Screen * screen), (screen), 0)
TILBEX_FORWARD(kX11, int, XSelectInput, (Display * display, Window window, long mask), (display, window, mask), 0)
TILBEX_FORWARD(kX11, Status, XGetWindowAttributes, (Display * display, Window window, XWindowAttributes* attributes),
               (display, window, attributes), 0)
TILBEX_FORWARD(kX11, Bool, XTranslateCoordinates,
               (Display * display, Window from, Window to, int x, int y, int* toX, int* toY, Window* child),
               (display, from, to, x, y, toX, toY, child), False)
TILBEX_FORWARD(kX11, GC, XCreateGC, (Display * display, Drawable d, unsigned long mask, XGCValues* values),
               (display, d, mask, values), nullptr)
TILBEX_FORWARD(kX11, int, XFreeGC, (Display * display, GC gc), (display, gc), 0)
TILBEX_FORWARD(kX11, XImage*, XCreateImage,
               (Display * display, Visual* visual, unsigned int depth, int format, int offset, char* data,
                unsigned int width, unsigned int height, int pad, int bytesPerLine),
               (display, visual, depth, format, offset, data, width, height, pad, bytesPerLine), nullptr)
TILBEX_FORWARD(kX11, int, XPutImage,
               (Display * display, Drawable d, GC gc, XImage* image, int fromX, int fromY, int toX, int toY,
                unsigned int width, unsigned int height),
               (display, d, gc, image, fromX, fromY, toX, toY, width, height), 0)
#endif

#if defined(TILBEX_HAVE_XSHM)
TILBEX_FORWARD(kXext, Bool, XShmQueryExtension, (Display * display), (display), False)
TILBEX_FORWARD(kXext, Bool, XShmAttach, (Display * display, XShmSegmentInfo* info), (display, info), False)
TILBEX_FORWARD(kXext, Bool, XShmDetach, (Display * display, XShmSegmentInfo* info), (display, info), False)
TILBEX_FORWARD(kXext, XImage*, XShmCreateImage,
               (Display * display, Visual* visual, unsigned int depth, int format, char* data, XShmSegmentInfo* info,
                unsigned int width, unsigned int height),
               (display, visual, depth, format, data, info, width, height), nullptr)
TILBEX_FORWARD(kXext, Bool, XShmPutImage,
               (Display * display, Drawable d, GC gc, XImage* image, int fromX, int fromY, int toX, int toY,
                unsigned int width, unsigned int height, Bool sendEvent),
               (display, d, gc, image, fromX, fromY, toX, toY, width, height, sendEvent), False)
#endif
