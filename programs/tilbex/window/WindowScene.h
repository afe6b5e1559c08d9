#pragma once
#include <cstdint>
#include <string>

#include <SDL.h>

#include "frontend/TickClock.h"

class ViewerWindow;

// The loop's clock (TickClock) runs in SDL's milliseconds. A scene may move
// it (a new painting starts at once, a pause ends, a painting is ready).

// What the tool shows in a window, as the loop that owns the window, its
// events and its clock calls it (runWindowScene): the museum's show and the
// watch of a script file are two scenes of one loop. The calls come in this
// order: prepare; SDL starts and the window opens; opened; then tick,
// resized, exposed, takesEnd and key as they come, turned after each turn of
// the loop; stopped when the loop ends; close before the window goes.
class WindowScene {
public:
    virtual ~WindowScene() = default;

    // The words after "tilbex: there is no display to open ..." when the
    // environment names none: what is opened, and what to run instead.
    virtual std::string noDisplay() const = 0;
    // What can fail before any window opens (a wrong SOURCE, a missing
    // file); kExitOk to go on, else the exit status.
    virtual int prepare() = 0;
    // The window is open: the first picture. Answers the milliseconds to the
    // first tick.
    virtual uint32_t opened(ViewerWindow& window, TickClock& clock) = 0;

    // Whether the clock runs now; `settling` while the window's new size
    // waits to settle.
    virtual bool ticking(bool settling) const = 0;
    virtual void tick(uint64_t now) = 0;
    // The ticks so far, for --ticks.
    virtual uint32_t ticks() const = 0;
    // The milliseconds from the tick just made to the next.
    virtual uint32_t interval() const = 0;

    // The window has kept a new size.
    virtual void resized(uint64_t now) = 0;
    // The window needs its picture again.
    virtual void exposed() = 0;
    // Whether an event ends the run before the loop looks at it (the
    // input that ends a screen saver).
    virtual bool takesEnd(const SDL_Event&) { return false; }
    // A key the loop does not answer itself (Escape and Q end the run, F11
    // covers the screen).
    virtual void key(SDL_Keycode key, uint64_t now) = 0;
    // After each turn of the loop, ticked or not.
    virtual void turned(uint64_t) {}

    // The loop has ended (it does not start when the window does not open).
    virtual void stopped(uint64_t) {}
    // Before the window closes: whatever draws into it goes first.
    virtual void close() = 0;
};
