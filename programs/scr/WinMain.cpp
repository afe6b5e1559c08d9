/*
 * Parses the command line and returns the chosen mode's result to Windows.
 */
#include <windows.h>

#include "programs/scr/CommandLine.h"
#include "programs/scr/ScreenSaverLibrary.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    return ScreenSaverLibrary::run(instance, CommandLine::parse(arguments));
}
