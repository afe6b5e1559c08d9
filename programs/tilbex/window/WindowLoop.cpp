/*
 * Takes a scene through a whole run in a window and answers the exit status. Each turn of the loop
 * waits for events until a tick is due, takes up a size change once it has settled, then ticks the
 * scene if its clock says so. The scene gets a reference to that clock when the window opens and
 * can move it. SDL must have started before the loop runs, and the scene closes before the window
 * goes.
 */
#include "programs/tilbex/window/WindowLoop.h"

#include <cstdio>
#include <memory>
#include <string>

#include "programs/tilbex/Usage.h"
#include "programs/tilbex/window/SdlDisplay.h"
#include "programs/tilbex/window/ShowSignals.h"
#include "programs/tilbex/window/ViewerOptions.h"
#include "programs/tilbex/window/ViewerWindow.h"
#include "programs/tilbex/window/WindowEvents.h"
#include "programs/tilbex/window/X11Support.h"

namespace {

// While no tick is due (paused, or a size change settling), the loop still
// looks for the end this often.
constexpr uint64_t kIdleWakeMs = 250;

// A borrowed window is left to the end of the process (see runWindowScene).
ViewerWindow* gLeftOpen = nullptr;

class WindowLoop {
public:
    WindowLoop(const ViewerOptions& options, WindowScene& scene) : options_(options), scene_(scene) {}
    int run(ViewerWindow& window);

private:
    void handle(const SDL_Event& event, uint64_t now);
    void laidOut() {
        int32_t width = 0, height = 0;
        window_->size(width, height);
        events_.laidOut(width, height);
    }

    const ViewerOptions& options_;
    WindowScene& scene_;
    ViewerWindow* window_ = nullptr;
    WindowEvents events_;
    TickClock clock_;
    // WindowEvents::wait reads this too, and stops handing over queued events as soon as it is
    // set.
    bool quit_ = false;
};

int WindowLoop::run(ViewerWindow& window) {
    window_ = &window;
    std::string error;
    if (!window.open(options_, error)) {
        std::fprintf(stderr, "tilbex: %s\n", error.c_str());
        bool own = options_.window == ViewerOptions::Window::Own || options_.window == ViewerOptions::Window::Covering;
        return own ? kExitNoDisplay : kExitFailed;
    }
    uint32_t first = scene_.opened(window, clock_);
    clock_.startIn(SDL_GetTicks64(), first);
    laidOut();

    while (!quit_) {
        uint64_t now = SDL_GetTicks64();
        // Without ticks the wait lasts 250 ms at most; a size change noted at 1000 ends it by
        // 1120, as wait takes the sooner time.
        events_.wait(scene_.ticking(events_.resizing()) ? clock_.next() : now + kIdleWakeMs, quit_,
                     [this](const SDL_Event& event, uint64_t at) { handle(event, at); });
        if (quit_ || ShowSignals::pending()) break;
        if (X11Support::lost()) break;
        now = SDL_GetTicks64();
        // Settled before the tick, so that a tick in the same turn finds the scene already told of
        // its new size.
        if (events_.takeSettled(now)) {
            scene_.resized(now);
            laidOut();
        }
        if (scene_.ticking(events_.resizing()) && clock_.due(now)) {
            clock_.ticked(now, scene_.interval());
            scene_.tick(now);
            if (ShowSignals::pending()) break;
            // Zero sets no limit; with 3 the loop ends after the tick that brings the count to 3.
            if (options_.ticks && scene_.ticks() >= options_.ticks) break;
        }
        scene_.turned(SDL_GetTicks64());
    }
    scene_.stopped(SDL_GetTicks64());
    return kExitOk;
}

// The scene is asked first, so it can end the run even on a key the loop would answer itself.
void WindowLoop::handle(const SDL_Event& event, uint64_t now) {
    if (scene_.takesEnd(event)) {
        quit_ = true;
        return;
    }
    if (WindowEvents::isWake(event)) {
        clock_.wake(now);
        return;
    }
    switch (event.type) {
        case SDL_QUIT: quit_ = true; return;
        case SDL_WINDOWEVENT:
            switch (events_.take(event, *window_, now)) {
                case ViewerWindow::Change::Exposed: scene_.exposed(); return;
                case ViewerWindow::Change::Closed: quit_ = true; return;
                // A size change needs nothing more here: take has noted it, and run asks
                // takeSettled.
                default: return;
            }
        case SDL_KEYDOWN:
            // A held key counts once; otherwise holding F11 would keep toggling.
            if (event.key.repeat) return;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_q: quit_ = true; return;
                case SDLK_F11: window_->toggleCovering(); return;
                default: scene_.key(event.key.keysym.sym, now); return;
            }
        case SDL_SYSWMEVENT:
            if (X11Support::isGone(event)) quit_ = true;
            return;
        default: return;
    }
}

}  // namespace

int runWindowScene(const ViewerOptions& options, WindowScene& scene) {
    if (!SdlDisplay::named()) {
        std::fprintf(stderr, "tilbex: there is no display to open %s", scene.noDisplay().c_str());
        return kExitNoDisplay;
    }
    int status = scene.prepare();
    if (status != kExitOk) return status;
    if (!SdlDisplay::start()) return kExitNoDisplay;
    auto window = std::make_unique<ViewerWindow>();
    status = WindowLoop(options, scene).run(*window);
    // Reached even when the window did not open, so a scene's close must work without opened
    // having been called.
    scene.close();
    if (window->borrowed()) {
        // SDL would hide a window it is done with, and the window is not
        // ours: XScreenSaver shows the next hack in it. The X connection
        // ends with the process instead, leaving the window as it is.
        gLeftOpen = window.release();
        return status;
    }
    window.reset();
    SDL_Quit();
    return status;
}
