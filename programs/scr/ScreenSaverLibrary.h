#pragma once
#include <windows.h>

#include "programs/scr/CommandLine.h"

// The screen-saver library: runs one mode of the module and answers the
// process exit code. The program entry hands it the command line.
namespace ScreenSaverLibrary {

// The class of the screen saver's window, full screen or preview.
constexpr const char* kWindowClass = "WindowsScreenSaverClass";

// How far the mouse may move from where the show first saw it before the
// show closes, in pixels on each axis. Small enough to feel immediate,
// large enough to ignore a table knock.
constexpr int kMouseThreshold = 4;

int run(HINSTANCE instance, const CommandLine& line);

// Per-monitor DPI awareness where the system offers it, else system awareness;
// each function is looked up at run time. Answers which level was set:
// 3 per-monitor (v2), 2 per-monitor, 1 system, 0 none.
int makeDpiAware();

// System DPI awareness, for the configuration dialog: it is laid out once at
// the system's dpi and grows its own pictures and layout to it (on a monitor
// of another dpi the system stretches it). Answers the level the process
// has then: 1 system, 2 per-monitor (already set, as under Wine), 0 none.
int makeSystemDpiAware();

// The rectangle of the whole virtual screen (every monitor).
RECT virtualScreen();

}  // namespace ScreenSaverLibrary
