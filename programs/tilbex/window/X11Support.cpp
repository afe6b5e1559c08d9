/*
 * Answers questions about X windows by their ids and follows the end of one window that SDL did
 * not make. The questions asked before SDL has a window go over a short-lived connection of their
 * own. `watch` works on SDL's connection instead and leaves `noteError` installed, so that the
 * window's end shows either as an event, which `isGone` recognises, or as an error on a later
 * request, which `lost` reports. Without X11 in the build the functions give fixed answers.
 */
#include "programs/tilbex/window/X11Support.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>

#if TILBEX_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define TILBEX_X11 1
#else
#define TILBEX_X11 0
#endif

#if TILBEX_X11
namespace {

// 0 until `watch` has run; both users test for that first, so an error or event naming window 0
// never counts as a loss.
Window gWatched = 0;
// Once set it stays set until the next `watch`.
bool gLost = false;
int gLastError = 0;

// Xlib has one error handler for the whole process, so the resource id has to tell the watched
// window's errors from others. Returning lets the program go on, where Xlib's default handler
// would exit.
int noteError(Display*, XErrorEvent* event) {
    gLastError = event->error_code;
    if (gWatched && event->resourceid == gWatched &&
        (event->error_code == BadWindow || event->error_code == BadDrawable || event->error_code == BadMatch))
        gLost = true;
    return 0;
}

// A connection of our own, for questions asked before SDL has a window.
class OwnDisplay {
public:
    // Null when no server answers, so callers check `get()` before use.
    OwnDisplay() : display_(XOpenDisplay(nullptr)) {}
    ~OwnDisplay() {
        if (display_) XCloseDisplay(display_);
    }
    Display* get() const { return display_; }

private:
    Display* display_;
};

// The window that `window`'s property `check` names, 0 when none.
Window namedWindow(Display* display, Window window, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    // A missing property also returns Success, with type None, hence the test of the type. Xlib
    // hands out format 32 items as longs, even where a long has 64 bits.
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && items == 1 && data)
        named = Window(*reinterpret_cast<unsigned long*>(data));
    // Xlib can allocate data for a property that fails the tests above, so this does not depend on
    // `named`.
    if (data) XFree(data);
    return named;
}

}  // namespace
#endif

bool X11Support::isX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL names no driver before its video part is started, which counts as no X here.
    return TILBEX_X11 && driver && std::strcmp(driver, "x11") == 0;
}

unsigned long X11Support::rootWindow(std::string& error) {
#if TILBEX_X11
    OwnDisplay display;
    if (!display.get()) {
        error = "cannot talk to the X server";
        return 0;
    }
    return DefaultRootWindow(display.get());
#else
    error = "this tilbex was built without X11";
    return 0;
#endif
}

bool X11Support::windowExists(unsigned long id, std::string& error) {
#if TILBEX_X11
    OwnDisplay display;
    if (!display.get()) {
        error = "cannot talk to the X server";
        return false;
    }
    // An id without a window makes the server answer BadWindow, which must find this handler in
    // place.
    auto previous = XSetErrorHandler(noteError);
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(display.get(), Window(id), &attributes);
    // Waits for outstanding errors while `noteError` is still installed.
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    if (!ok) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", id);
        error = std::string("there is no window ") + hex + " on this display";
        return false;
    }
    return true;
#else
    (void)id;
    error = "this tilbex was built without X11";
    return false;
#endif
}

bool X11Support::coversItsScreen(unsigned long id) {
#if TILBEX_X11
    OwnDisplay display;
    if (!display.get() || !id) return true;
    auto previous = XSetErrorHandler(noteError);
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes come first because they supply `a.root`. The translation gives the position
    // on the root window, while `a.x` and `a.y` are relative to the parent.
    bool known = XGetWindowAttributes(display.get(), Window(id), &a) &&
                 XTranslateCoordinates(display.get(), Window(id), a.root, 0, 0, &x, &y, &child);
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    if (!known) return true;
    // The whole screen stays the measure when no monitor holds the window's middle. With two 1920
    // x 1080 monitors side by side, a window of that size at x = 1920 has its middle at (2880,
    // 540) and is compared with the second monitor, not with the 3840 pixels of both.
    int screenW = WidthOfScreen(a.screen), screenH = HeightOfScreen(a.screen);
    if (XScreenNumberOfScreen(a.screen) == DefaultScreen(display.get())) {
        // The monitors, as SDL knows them: the one under the window's middle.
        SDL_Point middle{x + a.width / 2, y + a.height / 2};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) {
                screenW = bounds.w;
                screenH = bounds.h;
                break;
            }
        }
    }
    return a.width >= screenW && a.height >= screenH;
#else
    (void)id;
    return true;
#endif
}

bool X11Support::hasWindowManager() {
#if TILBEX_X11
    OwnDisplay display;
    if (!display.get()) return true;
    // The window manager names a window of its own on the root window, and
    // that window names itself; a manager that has ended leaves the first
    // name behind, naming a window that is gone.
    Atom check = XInternAtom(display.get(), "_NET_SUPPORTING_WM_CHECK", True);
    // The atom is looked up without creating it; None means that no client has ever used the name.
    if (check == None) return false;
    Window wm = namedWindow(display.get(), DefaultRootWindow(display.get()), check);
    if (!wm) return false;
    // The named window may be gone; the read then fails with BadWindow, `namedWindow` gives 0 and
    // the comparison is false.
    auto previous = XSetErrorHandler(noteError);
    bool running = namedWindow(display.get(), wm, check) == wm;
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return running;
#else
    return true;
#endif
}

unsigned long X11Support::idOf(SDL_Window* window) {
#if TILBEX_X11
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
#else
    (void)window;
#endif
    return 0;
}

void X11Support::watch(SDL_Window* window) {
#if TILBEX_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    Window id = info.info.x11.window;
    XWindowAttributes attributes;
    // XSelectInput replaces this connection's mask, so the events already selected are read first
    // and kept.
    long mask = 0;
    if (XGetWindowAttributes(display, id, &attributes)) mask = attributes.your_event_mask;
    XSelectInput(display, id, mask | ExposureMask | StructureNotifyMask);
    XFlush(display);
    gWatched = id;
    gLost = false;
    XSetErrorHandler(noteError);
    // SDL leaves these events off by default, and `isGone` depends on them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

bool X11Support::isGone(const SDL_Event& event) {
#if TILBEX_X11
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return gWatched && x.type == DestroyNotify && x.xdestroywindow.window == gWatched;
#else
    (void)event;
    return false;
#endif
}

bool X11Support::lost() {
#if TILBEX_X11
    return gLost;
#else
    return false;
#endif
}
