#include "programs/tilbex/window/ViewerWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/WindowImage.h"
#include "programs/tilbex/WindowIcon.h"
#include "programs/tilbex/window/X11Frame.h"
#include "programs/tilbex/window/X11Support.h"

namespace {

const char kTitle[] = "Museum of Tilbex";

// Copies a rectangle of the image into the surface, which may have another pixel format.
void copyInto(SDL_Surface* surface, const WindowImage& image, const Rect& area, int32_t x, int32_t y) {
    Rect target = WindowImage::intersect(Rect{x + area.left, y + area.top, x + area.right, y + area.bottom},
                                         Rect{0, 0, surface->w, surface->h});
    if (WindowImage::isEmpty(target) || !image.pixels()) return;
    const int32_t w = target.width(), h = target.height();
    const uint32_t* src = image.pixels() + size_t(target.top - y) * size_t(image.stride()) + size_t(target.left - x);
    uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + size_t(target.top) * size_t(surface->pitch) +
                   size_t(target.left) * surface->format->BytesPerPixel;
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu) {
        // The engine's own layout; an alpha channel, if the surface has one, is made opaque.
        const uint32_t opaque = f->Amask;
        for (int32_t row = 0; row < h; ++row) {
            uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(row) * size_t(surface->pitch));
            const uint32_t* in = src + size_t(row) * size_t(image.stride());
            if (!opaque) std::memcpy(out, in, size_t(w) * 4);
            else
                for (int32_t i = 0; i < w; ++i) out[i] = in[i] | opaque;
        }
        return;
    }
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, src, image.stride() * 4, f->format, dst, surface->pitch);
}

}  // namespace

ViewerWindow::ViewerWindow() = default;

ViewerWindow::~ViewerWindow() {
    frame_.reset();
    retired_.reset();
    if (wakeTarget_) SDL_DestroyWindow(wakeTarget_);
    if (window_) SDL_DestroyWindow(window_);
}

void ViewerWindow::frameImage(WindowImage& image, int32_t width, int32_t height) {
    // The old memory goes only after the image has let go of it, and after
    // whatever was made in it (releaseRetiredImage).
    image.resize(0, 0);
    retired_ = std::move(frame_);
    noFrame_.clear();
    // TILBEX_NO_XSHM=1 takes the way through SDL, to compare the two.
    const char* off = std::getenv("TILBEX_NO_XSHM");
    if (off && *off && std::strcmp(off, "0") != 0) noFrame_ = "TILBEX_NO_XSHM is set";
    else if (X11Support::isX11()) frame_ = X11Frame::create(window_, width, height, noFrame_);
    else noFrame_ = "not an X display";
    // A new segment: the system hands it over filled with zeros.
    if (frame_) image.lend(frame_->pixels(), width, height, frame_->stride(), true);
    else image.resize(width, height);
}

void ViewerWindow::releaseRetiredImage() { retired_.reset(); }

bool ViewerWindow::sharesImage(std::string& why) const {
    why = noFrame_;
    return frame_ != nullptr;
}

bool ViewerWindow::open(const ViewerOptions& options, std::string& error) {
    if (options.window == ViewerOptions::Window::Root || options.window == ViewerOptions::Window::Foreign) {
        if (!X11Support::isX11()) {
            error = std::string("--root and --window-id need an X display (the video driver is ") +
                    (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")";
            return false;
        }
        unsigned long id = options.windowId;
        if (options.window == ViewerOptions::Window::Root) id = X11Support::rootWindow(error);
        if (!id || !X11Support::windowExists(id, error)) return false;
        window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));
        if (!window_) {
            error = std::string("cannot draw on the window: ") + SDL_GetError();
            return false;
        }
        borrowed_ = true;
        X11Support::watch(window_);
        // SDL wakes its wait for events, when another thread adds one (the
        // painting is ready), with a message to the newest window it has,
        // which reaches the program that made that window. A borrowed one
        // is another program's (or nobody's, the root window): a hidden
        // window of our own takes the message instead. Without it the
        // wake-up waited for the next tick on the root window, and went to
        // XScreenSaver in its window.
        wakeTarget_ = SDL_CreateWindow(kTitle, 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        return true;
    }

    int32_t width = options.width, height = options.height;
    if (!options.sizeGiven) {
        // 1280 x 720, or less on a smaller screen.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            width = std::min(width, usable.w);
            height = std::min(height, usable.h);
        }
    }
    former_ = SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), width, height};
    uint32_t flags = SDL_WINDOW_RESIZABLE;
    int x = former_.x, y = former_.y;
    SDL_Rect screen;
    if (options.window == ViewerOptions::Window::Covering && screenWithoutManager(screen)) {
        placedOver_ = true;
        flags = SDL_WINDOW_BORDERLESS;
        x = screen.x;
        y = screen.y;
        width = screen.w;
        height = screen.h;
    } else if (options.window == ViewerOptions::Window::Covering) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(kTitle, x, y, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    setIcon();
    if (options.saver) {
        SDL_ShowCursor(SDL_DISABLE);
        SDL_RaiseWindow(window_);
    }
    return true;
}

void ViewerWindow::setIcon() {
    if (!window_ || borrowed_) return;
    WindowIcon icon = WindowIcon::builtIn();
    if (icon.pixels.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

ViewerWindow::Change ViewerWindow::change(const SDL_Event& event) const {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != sdlId()) return Change::None;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: return Change::Resized;
        case SDL_WINDOWEVENT_EXPOSED: return Change::Exposed;
        case SDL_WINDOWEVENT_CLOSE: return Change::Closed;
        default: return Change::None;
    }
}

unsigned long ViewerWindow::nativeId() const { return X11Support::idOf(window_); }

void ViewerWindow::size(int32_t& width, int32_t& height) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    width = w;
    height = h;
}

void ViewerWindow::origin(int32_t& x, int32_t& y) const {
    int px = 0, py = 0;
    if (window_ && !borrowed_) SDL_GetWindowPosition(window_, &px, &py);
    x = px;
    y = py;
}

void ViewerWindow::setTitle(const std::string& utf8) {
    if (window_ && !borrowed_) SDL_SetWindowTitle(window_, utf8.empty() ? kTitle : (std::string(kTitle) + " - " + utf8).c_str());
}

bool ViewerWindow::screenWithoutManager(SDL_Rect& screen) {
    // Nobody takes up a request to cover the screen without a window manager
    // (a bare X server, as XScreenSaver's or a test's): SDL 2.26 waits 100
    // ms for one, in 10 ms steps, and then covers the screen on its own at
    // the start only. A window without a border over the screen is what
    // covering it is there.
    return X11Support::isX11() && !X11Support::hasWindowManager() && SDL_GetDisplayBounds(0, &screen) == 0;
}

void ViewerWindow::placeBorderless(bool over, const SDL_Rect& place) {
    placedOver_ = over;
    SDL_SetWindowBordered(window_, over ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window_, over ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window_, place.w, place.h);
    SDL_SetWindowPosition(window_, place.x, place.y);
}

void ViewerWindow::toggleCovering() {
    if (!window_ || borrowed_) return;
    if (placedOver_) {
        // Placed over the screen by hand: back to the former size by hand.
        placeBorderless(false, former_);
        return;
    }
    bool covering = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect screen;
    if (!covering && screenWithoutManager(screen)) {
        SDL_GetWindowPosition(window_, &former_.x, &former_.y);
        SDL_GetWindowSize(window_, &former_.w, &former_.h);
        placeBorderless(true, screen);
        return;
    }
    SDL_SetWindowFullscreen(window_, covering ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ViewerWindow::present(const WindowImage& image, const Rect& area, const WindowImage* overlay, int32_t x,
                           int32_t y) {
    if (!window_) return;
    if (frame_ && image.pixels() == frame_->pixels()) {
        frame_->put(area);
        if (overlay && overlay->width() > 0)
            frame_->putOther(overlay->pixels(), overlay->width(), overlay->height(), overlay->stride(), x, y);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_Rect rects[2];
    int count = 0;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    Rect shown = WindowImage::intersect(area, Rect{0, 0, surface->w, surface->h});
    if (!WindowImage::isEmpty(shown)) {
        copyInto(surface, image, shown, 0, 0);
        rects[count++] = SDL_Rect{shown.left, shown.top, shown.width(), shown.height()};
    }
    if (overlay && overlay->width() > 0) {
        Rect box = WindowImage::intersect(Rect{x, y, x + overlay->width(), y + overlay->height()},
                                          Rect{0, 0, surface->w, surface->h});
        if (!WindowImage::isEmpty(box)) {
            copyInto(surface, *overlay, overlay->bounds(), x, y);
            rects[count++] = SDL_Rect{box.left, box.top, box.width(), box.height()};
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (count) SDL_UpdateWindowSurfaceRects(window_, rects, count);
}
