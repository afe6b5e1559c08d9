#pragma once

// SDL's video on the display the environment names: DISPLAY (X) or
// WAYLAND_DISPLAY. Only a real display will do: no console or off-screen
// driver stands in for one.
class SdlDisplay {
public:
    // Whether the environment names a display at all.
    static bool named();
    // Starts SDL's video on it, with no signal handlers of SDL's own
    // (ShowSignals ends the viewers on SIGTERM and SIGINT). False, with the
    // reason on the error stream, when the display does not open.
    static bool start();
};
