#pragma once
#include <string>
#include <vector>

// Exit statuses of the tool.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitNoDisplay = 3 };

// Each command gets the words after its name and answers the exit status.
int runCheck(const std::vector<std::string>& words);
int runRender(const std::vector<std::string>& words);
int runFrames(const std::vector<std::string>& words);
int runList(const std::vector<std::string>& words);
int runSheet(const std::vector<std::string>& words);
// Length, darkness, motion and hues of paintings, and their curves as a picture.
int runMeasure(const std::vector<std::string>& words);
int runShow(const std::vector<std::string>& words);
// One HTML file that plays a painting offline (the web build's player with the script put in).
int runExport(const std::vector<std::string>& words);
// The gallery server and its keeper's actions (serve, list, hide, show, remove, backup).
int runGallery(const std::vector<std::string>& words);
// Shows and changes "TemplateId" and "FullScreen"; prints XScreenSaver's settings page.
int runSettings(const std::vector<std::string>& words);
// The show in a window (viewer): `show` without --headless.
int runViewer(const std::vector<std::string>& words);
// A painting recorded as a film or an animated GIF (viewer): `render` to .mp4, .mkv, .webm or .gif.
int runFilm(const std::vector<std::string>& words);
// Whether the words of `render` ask for a recording (--out names a film or a GIF).
bool asksForFilm(const std::vector<std::string>& words);

// "tilbex VERSION" and the product's lines, for --version.
std::string versionText();
// The help of the tool, or of one command; empty for an unknown command.
std::string usageText(const std::string& command);
// Prints "tilbex: MESSAGE" and the hint to the help on the error stream; answers kExitUsage.
int usageError(const std::string& command, const std::string& message);
// Prints "tilbex: MESSAGE" on the error stream; answers kExitFailed.
int failure(const std::string& message);
