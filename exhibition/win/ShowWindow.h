#pragma once
#include <windows.h>

#include "exhibition/win/ScreenSaver.h"

// The object that runs the show in a screen-saver window: the exhibition.
ScreenSaver* createShow(HINSTANCE module, HWND window);
