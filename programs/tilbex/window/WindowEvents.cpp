#include "programs/tilbex/window/WindowEvents.h"

ViewerWindow::Change WindowEvents::take(const SDL_Event& event, const ViewerWindow& window, uint64_t now) {
    ViewerWindow::Change change = window.change(event);
    const bool same = event.window.data1 == width_ && event.window.data2 == height_;
    if (change == ViewerWindow::Change::Resized && (resizing_ || !same)) {
        resizing_ = true;
        resizeAt_ = now;
    }
    return change;
}

bool WindowEvents::takeSettled(uint64_t now) {
    if (!resizing_ || now < resizeAt_ + kResizeSettleMs) return false;
    resizing_ = false;
    return true;
}

namespace {

// SDL's number for the wake-up, registered on first use (from whichever
// thread comes first; the initialisation of a local static is guarded).
uint32_t wakeType() {
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

void WindowEvents::postWake() {
    const uint32_t type = wakeType();
    if (type == uint32_t(-1)) return;  // none left: the painting shows at the next tick
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

bool WindowEvents::isWake(const SDL_Event& event) {
    const uint32_t type = wakeType();
    return type != uint32_t(-1) && event.type == type;
}
