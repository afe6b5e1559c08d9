#include <cstdio>

#include "tools/tilbex/Commands.h"

namespace {

const char kOverview[] =
    "Usage: tilbex COMMAND [ARGUMENTS]\n"
    "\n"
    "The Museum of Tilbex from the command line: check and render painting\n"
    "scripts, and look at the museum.\n"
    "\n"
    "Commands:\n"
    "  check FILE...        compile scripts and report errors\n"
    "  render SOURCE        render a painting to a PNG or PPM picture\n"
    "  frames SOURCE        count the frames a painting runs\n"
    "  list                 list the museum\n"
    "  sheet                render every painting of the museum into one picture\n"
    "  show --headless      run the show without a window and report its events\n"
    "\n"
    "SOURCE is a script file or, when no such file exists, a catalog number of\n"
    "the museum (\"new\" is 4294967295).\n"
    "Run 'tilbex COMMAND --help' for the options of a command.\n"
    "\n"
    "Settings and the user's painting (MyScript.tbs) live in $TILBEX_HOME, else\n"
    "$XDG_CONFIG_HOME/tilbex, else ~/.config/tilbex.\n"
    "Exit status: 0 success, 1 a script or file failed, 2 bad usage.\n";

const char kCheck[] =
    "Usage: tilbex check FILE... [--size WxH]\n"
    "\n"
    "Compiles each script against the built-in prelude for a canvas of the given\n"
    "size (default 640x480) and prints one line per file:\n"
    "  FILE: ok CATALOG \"TITLE\"\n"
    "  FILE: Error in line N: MESSAGE WORD\n"
    "  FILE: This script has invalid or missed passport\n"
    "Exit status 1 when any file fails.\n";

const char kRender[] =
    "Usage: tilbex render SOURCE --out PATH [--size WxH] [--frame N] [--seed S] [--every K]\n"
    "\n"
    "Compiles the painting for a canvas of the given size (default 640x480), runs\n"
    "frames 1 to N (default 1; fewer when the painting ends sooner) and writes the\n"
    "picture the viewer sees to PATH, as PNG or binary PPM by its extension.\n"
    "  --seed S    the random generator's state before compiling, for a\n"
    "              repeatable render (default: seeded from the clock)\n"
    "  --every K   write every K-th frame; PATH then holds one frame number\n"
    "              field, as in frame%05d.png\n";

// At the 50 frames a second that the render text gives as a painting's own speed, the default
// limit of 100000 frames is 2000 seconds, over half an hour.
const char kFrames[] =
    "Usage: tilbex frames SOURCE [--size WxH] [--limit N]\n"
    "\n"
    "Runs the painting on a canvas of the given size (default 160x120) and prints\n"
    "how many frames it runs, or '>= N' when it is still running after N frames\n"
    "(default 100000).\n";

const char kList[] =
    "Usage: tilbex list\n"
    "\n"
    "Prints the museum in catalog order, one line per entry:\n"
    "  POSITION CATALOG enabled|disabled \"TITLE\" \"DERIVATION\"\n";

const char kSheet[] =
    "Usage: tilbex sheet --out PATH [--size WxH] [--frame N] [--seed S]\n"
    "\n"
    "Renders every enabled painting of the museum at the given size (default\n"
    "240x180) and frame (default 300) into one contact sheet, a grid in catalog\n"
    "order with each painting's catalog number under it.\n";

const char kShow[] =
    "Usage: tilbex show --headless --ticks N [--size WxH] [--fullscreen] [--template ID] [--seed S]\n"
    "\n"
    "Runs the show's timer loop without a window, as fast as it can, for N ticks\n"
    "in a window of the given size (default 1024x768), and prints one line per\n"
    "event:\n"
    "  tick T: start CATALOG \"TITLE\" canvas L,T,R,B\n"
    "  tick T: stop\n"
    "--fullscreen and --template override the stored settings for this run\n"
    "without writing them; walking the collection stores LastWalked as always.\n";

}  // namespace

// Matches the name exactly, case included. A name added here also needs its branch in main.cpp:
// runCommand hands whatever it does not compare to runSheet, so a forgotten command would pass
// main's check and then render the sheet.
std::string usageText(const std::string& command) {
    if (command.empty()) return kOverview;
    if (command == "check") return kCheck;
    if (command == "render") return kRender;
    if (command == "frames") return kFrames;
    if (command == "list") return kList;
    if (command == "sheet") return kSheet;
    if (command == "show") return kShow;
    // main tests for this empty string to report an unknown command, so the text of a known one
    // must not be empty.
    return std::string();
}

// With an empty command the hint points at the general help: usageError("", "unknown command
// 'foo'") prints "tilbex: unknown command 'foo'" and then names 'tilbex --help'. With a command
// name it points at that command's own options.
int usageError(const std::string& command, const std::string& message) {
    // The message is an argument and not the format itself, since it can quote the user's words
    // and those may hold percent signs.
    std::fprintf(stderr, "tilbex: %s\n", message.c_str());
    if (command.empty()) std::fprintf(stderr, "Run 'tilbex --help' for the commands.\n");
    else std::fprintf(stderr, "Run 'tilbex %s --help' for its options.\n", command.c_str());
    return kExitUsage;
}

// For a run that was asked for correctly but did not succeed: no hint at the help follows, and the
// status is the one for failure.
int failure(const std::string& message) {
    std::fprintf(stderr, "tilbex: %s\n", message.c_str());
    return kExitFailed;
}
