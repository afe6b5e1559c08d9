#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "buffers/Rect.h"

// The window's picture in memory that the X server reads itself: an image
// in a shared-memory segment (MIT-SHM), put into the window with
// XShmPutImage, so that a frame reaches the screen with the one copy the
// server makes. Only for X windows whose visual has the engine's layout
// (32-bit pixels 0x00RRGGBB, least significant byte first); elsewhere
// `create` answers null with a reason and the window goes through SDL.
class X11Frame {
public:
    static std::unique_ptr<X11Frame> create(SDL_Window* window, int32_t width, int32_t height, std::string& why);
    ~X11Frame();
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    uint32_t* pixels() const;
    int32_t width() const;
    int32_t height() const;
    // Words from one row to the next.
    int32_t stride() const;
    // Shows `area` of the picture at the same place in the window, and waits
    // until the server has read it, so the picture can be drawn on again.
    void put(const Rect& area);
    // Shows other pixels (rows `stride` words apart) at (x, y), through the
    // connection: for small pictures over the frame.
    void putOther(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x, int32_t y);

    struct State;

private:
    explicit X11Frame(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
