#pragma once
#include <string>
#include <vector>

// Each command gets the words after its name and answers the exit status.
using CommandRun = int (*)(const std::vector<std::string>& words);

// How a command treats the museum's state while it runs.
enum class CommandRuns {
    // Pictures, films, checks and listings: "LastWalked" is held as stored
    // (only a show a person watches moves the walk), and a picture, GIF or
    // film on its way is removed when the run is stopped.
    Aside,
    // The show: it moves the walk and answers the signals itself.
    AsTheShow,
};

// One row of the tool's command table: `tilbex NAME ...` runs `run`.
struct ToolCommand {
    const char* name;
    CommandRun run;
    CommandRuns runs;
    // The command shows the museum, so it says once why the user's own
    // painting is not among it.
    bool showsMuseum;
};

// The command called `name`, or nullptr when the tool has none.
const ToolCommand* findCommand(const std::string& name);

// The commands, each defined in the file named after it.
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
