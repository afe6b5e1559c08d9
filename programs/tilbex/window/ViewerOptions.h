#pragma once
#include <cstdint>
#include <string>
#include <vector>

// How `tilbex show` runs with a window: what to show, in which window, and how.
struct ViewerOptions {
    enum class Window {
        Own,      // a window of its own, resizable
        Covering, // a window of its own over the whole screen
        Root,     // the root window (or XScreenSaver's window when it hands one over)
        Foreign,  // an existing window, by its id
    };

    std::string source;        // a catalog number or a script file; empty: the "TemplateId" setting
    int presentation = -1;     // -1 the "FullScreen" setting, 0 framed, 1 full screen
    Window window = Window::Own;
    bool sizeGiven = false;
    int32_t width = 1280;
    int32_t height = 720;
    unsigned long windowId = 0;  // for Window::Foreign
    bool saver = false;          // any input ends the show
    bool fps = false;            // the frame rate over the picture
    bool seeded = false;
    uint32_t seed = 0;
    uint32_t ticks = 0;          // 0: until closed
    bool printLayout = false;
    bool watch = false;          // SOURCE is a file to compile again whenever it changes

    // Reads the words after "show"; false with a message for the user. The
    // XSCREENSAVER_WINDOW value (null when unset) names the window that
    // XScreenSaver hands to its hacks; it is used unless --window-id names
    // another, or --window, --saver or --size ask for a window of the show's
    // own. The words are in the show's own form (see HackArguments).
    bool parse(const std::vector<std::string>& words, const char* screenSaverWindow, std::string& error);
};
