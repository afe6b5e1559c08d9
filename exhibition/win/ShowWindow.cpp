/*
 * Allocates the screen saver with plain new, leaving the caller to delete it.
 */
#include "exhibition/win/ShowWindow.h"

ScreenSaver* createShow(HINSTANCE module, HWND window) { return new ScreenSaver(module, window); }
