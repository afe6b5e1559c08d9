#pragma once
#include <string>

#include <SDL.h>

// The X conventions of screen savers: drawing on the root window, or on a
// window that another program (XScreenSaver, a test) made and handed over
// by its id. Everything here answers "not possible" without X.
class X11Support {
public:
    // Whether the SDL video driver in use talks to an X server.
    static bool isX11();
    // The root window of the default screen; 0 with a reason when there is none.
    static unsigned long rootWindow(std::string& error);
    // Whether a window of that id exists on the display.
    static bool windowExists(unsigned long id, std::string& error);
    // Asks the X server to report exposures, size changes and the end of a
    // window that SDL did not make, so the show repaints, lays itself out
    // again and ends with it; X errors about that window end the show
    // instead of the process.
    static void watch(SDL_Window* window);
    // True when the event says the watched window is gone.
    static bool isGone(const SDL_Event& event);
    // True once the X server answered that the watched window is gone.
    static bool lost();
    // Whether a window covers the monitor it is on (or its whole X screen,
    // on a screen other than the display's default one), as the window
    // XScreenSaver shows its hacks in does; the preview pane of its settings
    // does not. True when it cannot be told.
    static bool coversItsScreen(unsigned long id);
    // Whether a window manager of today's conventions (EWMH) runs on the
    // display, the kind that takes up a window's request to cover the
    // screen. True when it cannot be told.
    static bool hasWindowManager();
    // The X id of an SDL window, 0 without X.
    static unsigned long idOf(SDL_Window* window);
};
