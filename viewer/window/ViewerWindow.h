#pragma once
#include <cstdint>
#include <string>

#include <SDL.h>

#include "buffers/Rect.h"
#include "viewer/window/ViewerOptions.h"

class WindowImage;

// The window the show is drawn in: one of its own (resizable, or over the
// whole screen), the root window, or a window handed over by its id. The
// show's picture is kept in a WindowImage; the window gets the parts that
// changed, through SDL's window surface.
class ViewerWindow {
public:
    ViewerWindow() = default;
    ~ViewerWindow();
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;

    // SDL's video must be running. False with a reason.
    bool open(const ViewerOptions& options, std::string& error);

    SDL_Window* sdl() const { return window_; }
    uint32_t sdlId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // Whether the window belongs to another program (the root window, a handed-over window).
    bool borrowed() const { return borrowed_; }
    unsigned long nativeId() const;
    void size(int32_t& width, int32_t& height) const;
    // Where the client area's top-left corner lies on the screen, as far as it is known.
    void origin(int32_t& x, int32_t& y) const;

    void setTitle(const std::string& utf8);
    // A window of its own between the screen and its former size.
    void toggleCovering();

    // Copies `area` of the image to the window, then `overlay` (if any) with
    // its top-left corner at (x, y), and shows both.
    void present(const WindowImage& image, const Rect& area, const WindowImage* overlay, int32_t x, int32_t y);

private:
    SDL_Window* window_ = nullptr;
    bool borrowed_ = false;
};
