#include "programs/tilbex/window/SdlDisplay.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "programs/tilbex/window/X11Support.h"

namespace {

bool isSet(const char* value) { return value && *value; }

}  // namespace

bool SdlDisplay::named() { return isSet(std::getenv("DISPLAY")) || isSet(std::getenv("WAYLAND_DISPLAY")); }

bool SdlDisplay::start() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool haveX11 = isSet(x11), haveWayland = isSet(wayland);
    if (!isSet(std::getenv("SDL_VIDEODRIVER")))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, haveX11 && haveWayland ? "x11,wayland" : haveX11 ? "x11" : "wayland");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL opens an X input method for text input, and Xlib's own reads the
    // locale's table of compose sequences for it: in a UTF-8 locale that
    // is 5 of SDL's 7.5 ms of CPU at start (2.7 ms with an empty table).
    // The windows here take keys, never text, so they need no table. Set
    // before SDL starts threads of its own, and left set: the process runs
    // no other program.
    if (haveX11) setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tilbex: cannot open the display %s: %s\n", haveX11 ? x11 : wayland, SDL_GetError());
        return false;
    }
    // On X the window's own shared-memory image is the quickest way to the
    // screen; a GL texture in between costs more than it saves, and where
    // there is no GPU it starts a software renderer with a thread a core.
    if (X11Support::isX11() && !std::getenv("SDL_FRAMEBUFFER_ACCELERATION"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
}
