#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "buffers/Rect.h"
#include "programs/tilbex/window/ViewerOptions.h"

class WindowImage;
class X11Frame;

// The window the show is drawn in: one of its own (resizable, or over the
// whole screen), the root window, or a window handed over by its id. The
// show's picture is kept in a WindowImage; the window gets the parts that
// changed. On X the image lives in memory that the server reads itself
// (X11Frame); elsewhere it is copied into SDL's window surface.
class ViewerWindow {
public:
    ViewerWindow();
    ~ViewerWindow();
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;

    // SDL's video must be running. False with a reason.
    bool open(const ViewerOptions& options, std::string& error);

    // What a window event says of this window: its size changed, a part of
    // it must be shown again, it is to close; None for another window's.
    enum class Change { None, Resized, Exposed, Closed };
    Change change(const SDL_Event& event) const;

    SDL_Window* sdl() const { return window_; }
    uint32_t sdlId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // Whether the window belongs to another program (the root window, a handed-over window).
    bool borrowed() const { return borrowed_; }
    unsigned long nativeId() const;
    void size(int32_t& width, int32_t& height) const;
    // Where the client area's top-left corner lies on the screen, as far as it is known.
    void origin(int32_t& x, int32_t& y) const;

    void setTitle(const std::string& utf8);
    // The module's icon on a window of our own (_NET_WM_ICON under X).
    void setIcon();
    // A window of its own between the screen and its former size.
    void toggleCovering();

    // Gives the image the window's size, in the memory the display reads
    // the window from where there is such memory; its content becomes black.
    // The memory the image had before stays mapped until
    // `releaseRetiredImage` (or the next call), for a canvas still in it.
    void frameImage(WindowImage& image, int32_t width, int32_t height);
    void releaseRetiredImage();
    // Whether the image is shown without being copied (why not, when not).
    bool sharesImage(std::string& why) const;

    // Copies `area` of the image to the window, then `overlay` (if any) with
    // its top-left corner at (x, y), and shows both.
    void present(const WindowImage& image, const Rect& area, const WindowImage* overlay, int32_t x, int32_t y);

private:
    // The screen's bounds, when nobody would take up a request to cover it.
    static bool screenWithoutManager(SDL_Rect& screen);
    // Over the screen without a border (`over`), or back in a window of
    // its own; either at `place`.
    void placeBorderless(bool over, const SDL_Rect& place);

    SDL_Window* window_ = nullptr;
    bool borrowed_ = false;
    // Beside a borrowed window: where SDL's wake-ups go (see open).
    SDL_Window* wakeTarget_ = nullptr;
    // A window of its own that covers the screen as a window without a
    // border placed over it (there is no window manager), and the size and
    // place it had before, or would have had.
    bool placedOver_ = false;
    SDL_Rect former_{0, 0, 0, 0};
    std::unique_ptr<X11Frame> frame_;
    std::unique_ptr<X11Frame> retired_;
    std::string noFrame_;
};
