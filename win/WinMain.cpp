/*
 * Parses the argument text, which Windows passes without the program name, and returns run's
 * result as exit code.
 */
#include <windows.h>

#include "win/CommandLine.h"
#include "win/ScreenSaverLibrary.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    return ScreenSaverLibrary::run(instance, CommandLine::parse(arguments));
}
