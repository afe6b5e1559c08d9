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
