#pragma once
#include <string>
#include <vector>

// The show in a window: `show` without --headless. Defined by the window
// (window/ViewerCommand.cpp), or by its stand-in in a tool built without SDL2
// (nowindow/NoWindow.cpp).
int runViewer(const std::vector<std::string>& words);
