#pragma once
#include <algorithm>
#include <cstdint>

#include <SDL.h>

#include "programs/tilbex/window/ViewerWindow.h"

// The events of a viewer's window as its loop waits for them. A size change
// is taken up once the window has kept its size a while, so that dragging
// its border lays the picture out once, not at every step.
class WindowEvents {
public:
    static constexpr uint64_t kResizeSettleMs = 120;

    // Waits for events until `wake` (SDL's milliseconds), or until a size
    // change has settled if that is sooner, and hands each to `handle` with
    // the time it is handled at, then those already waiting, while `quit`
    // stays false.
    template <typename Handle>
    void wait(uint64_t wake, const bool& quit, Handle&& handle) {
        uint64_t now = SDL_GetTicks64();
        if (resizing_) wake = std::min(wake, resizeAt_ + kResizeSettleMs);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, int(wake > now ? wake - now : 0))) {
            handle(event, SDL_GetTicks64());
            while (!quit && SDL_PollEvent(&event)) handle(event, SDL_GetTicks64());
        }
    }

    // Asks the loop for a tick at once (TickClock::wake), from any thread:
    // a painting compiled on a thread of its own is ready.
    static void postWake();
    static bool isWake(const SDL_Event& event);

    // What a window event says of the window; a size change is noted here.
    ViewerWindow::Change take(const SDL_Event& event, const ViewerWindow& window, uint64_t now);
    // The size the picture is laid out for now. A size event naming it
    // changes nothing: SDL sends one for a new window covering the screen,
    // and waiting for it to settle held the first painting back 120 ms.
    void laidOut(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    // Whether a size change waits to settle.
    bool resizing() const { return resizing_; }
    // True, once, when the window has kept its new size long enough by `now`.
    bool takeSettled(uint64_t now);

private:
    bool resizing_ = false;
    uint64_t resizeAt_ = 0;
    int32_t width_ = -1;
    int32_t height_ = -1;
};
