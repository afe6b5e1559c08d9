/*
 * Holds the help text of the tilbex commands and the ways they report an error. usageText turns a
 * command's name into its text, while usageError and failure print one message to the error stream
 * and return the exit status, so that a command can leave with a single return statement. The hint
 * that usageError prints sends the user back to a command's help, so the name given to it should
 * be one that usageText knows. The texts are constants that nothing ties to the option parsing: a
 * changed option or default has to be changed here by hand.
 */
#include <cstdio>

#include "programs/tilbex/Usage.h"
#include "settings/ProductValues.h"

namespace {

// Given for an empty command name. A new command needs a line here and a branch in usageText: with
// the line alone it is announced but has no help, with the branch alone nobody learns of it. The
// exit statuses at the end are a promise to shell scripts; failure is the way to the one for a
// failed script or file, usageError to the one for bad usage.
const char kOverview[] =
    "Usage: tilbex COMMAND [ARGUMENTS]\n"
    "\n"
    "The Museum of Tilbex from the command line: check and render painting\n"
    "scripts, and look at the museum.\n"
    "\n"
    "Commands:\n"
    "  check FILE...        compile scripts and report errors\n"
    "  render SOURCE        render a painting to a picture, a film or an animated GIF\n"
    "  frames SOURCE        count the frames a painting runs\n"
    "  list                 list the museum\n"
    "  sheet                render every painting of the museum into one picture\n"
    "  measure [SOURCE...]  length, darkness, motion and hues of paintings, and their curves\n"
    "  show [SOURCE]        the museum in a window, as the screen saver shows it\n"
    "  show --headless      run the show without a window and report its events\n"
    "  export SOURCE        one HTML file that plays the painting in a browser\n"
    "  gallery serve        a gallery server that receives and shows visitors' paintings\n"
    "  settings             show or change the painting and presentation the show uses\n"
    "\n"
    "SOURCE is a script file, - for a script on the standard input or, when no\n"
    "such file exists, a catalog number of the museum (\"new\" is 4294967295).\n"
    "Run 'tilbex COMMAND --help' for the options of a command, 'tilbex --version'\n"
    "for the version. A command line that starts with an option (tilbex --root,\n"
    "as XScreenSaver runs it) is the show's. The manual page is tilbex(6).\n"
    "\n"
    "Settings and the user's painting (MyScript.tbs) live in $TILBEX_HOME, else\n"
    "$XDG_CONFIG_HOME/tilbex, else ~/.config/tilbex.\n"
    "Exit status: 0 success, 1 a script or file failed, 2 bad usage, 3 no display\n"
    "to open a window on.\n";

// The advice on --size rests on the limit being the same for every canvas: 256 MB is about 873
// bytes for each pixel of 640x480, but only about 129 for each of 1920x1080. So a script that
// passes at the default size can still fail on a whole screen.
const char kCheck[] =
    "Usage: tilbex check FILE... [--size WxH]\n"
    "\n"
    "Compiles each script (- reads one from the standard input) against the\n"
    "built-in prelude for a canvas of the given size (default 640x480) and prints\n"
    "one line per file:\n"
    "  FILE: ok CATALOG \"TITLE\"\n"
    "  FILE: Error in line N: MESSAGE WORD\n"
    "  FILE: This script has invalid or missed passport\n"
    "\n"
    "The screen saver compiles a painting for the whole screen, and a compilation\n"
    "may build at most 256 MB of maps and tables: a painting of many attractors\n"
    "can fit at 640x480 and not at 1920x1080. Check with --size 1920x1080 (or\n"
    "your screen's size) to be sure; a painting that does not fit is reported as\n"
    "  FILE: Error in line N: bad parameter attractor (at 1920x1080 it needs more\n"
    "  than the 256 MB a compilation may use; it compiles at 960x540 and smaller sizes)\n"
    "Exit status 1 when any file fails.\n";

// The two forms are told apart by asksForFilm at the top of runRender; the first form's defaults,
// 640x480 and frame 1, repeat the ones given to Arguments there. The text holds a literal %05d, so
// it must be printed as data and not as a printf format. With that field frame 25 goes to
// frame00025.png. For films, 250 frames at 50 a second are the five seconds named, and --fps 25
// keeps every second frame, 125 of them, for the same five seconds.
const char kRender[] =
    "Usage: tilbex render SOURCE --out PATH [--size WxH] [--frame N] [--seed S] [--every K]\n"
    "       tilbex render SOURCE --out FILM [--size WxH] [--frame N] [--seed S] [--fps R]\n"
    "\n"
    "Compiles the painting for a canvas of the given size (default 640x480), runs\n"
    "frames 1 to N (default 1; fewer when the painting ends sooner) and writes the\n"
    "picture the viewer sees to PATH, as PNG or binary PPM by its extension; --out -\n"
    "writes PNG to the standard output. While a long render or film is made, the\n"
    "error stream shows \"frame N of M\" and the rate, when it is a terminal.\n"
    "  --seed S    the random generator's state before compiling, for a\n"
    "              repeatable render (default: seeded from the clock)\n"
    "  --every K   write every K-th frame; PATH then holds one frame number\n"
    "              field, as in frame%05d.png\n"
    "\n"
    "A FILM ending in .mp4, .mkv or .webm is a film of frames 1 to N (default\n"
    "250, five seconds) made with ffmpeg (Debian package ffmpeg); one ending in\n"
    "\".gif\" is an animated GIF that plays in a loop (default size 320x240). A\n"
    "film plays at the painting's own speed of 50 frames a second:\n"
    "  --fps R     the film's frames a second, 1 to 50 (default 50, for a GIF 25);\n"
    "              below 50 the film keeps every (50/R)-th painted frame\n"
    "A film's width and height must be even (its colour is 4:2:0).\n"
    "The file is written beside its place and replaces it only when whole: a\n"
    "file there keeps its mode, a link there is followed and the file it names\n"
    "replaced, and an interrupted run (SIGINT, SIGTERM) leaves nothing beside it.\n";

// The limit is there for paintings that run on without an end. At the 50 frames a second named in
// the render text, 100000 frames are 2000 seconds, a little over 33 minutes of showing.
const char kFrames[] =
    "Usage: tilbex frames SOURCE [--size WxH] [--limit N]\n"
    "\n"
    "Runs the painting on a canvas of the given size (default 160x120) and prints\n"
    "how many frames it runs, or '>= N' when it is still running after N frames\n"
    "(default 100000).\n";

// POSITION and CATALOG are different numbers: a place in the museum's order, and the number that
// findTemplate and the --template options look up. An entry shown as disabled has a catalog number
// too, but 'tilbex settings --painting' does not accept it.
const char kList[] =
    "Usage: tilbex list\n"
    "\n"
    "Prints the museum in catalog order, one line per entry:\n"
    "  POSITION CATALOG enabled|disabled \"TITLE\" \"DERIVATION\"\n";

// The defaults repeat those in runSheet, 240x180 and frame 300. The moments belong to one showing
// that only runs forward, so they are best given in rising order: in 700,200 the second picture is
// the same as the first.
const char kSheet[] =
    "Usage: tilbex sheet --out PATH [--size WxH] [--frame N[,N...]] [--seed S]\n"
    "\n"
    "Renders every enabled painting of the museum at the given size (default\n"
    "240x180) and frame (default 300) into one contact sheet, a grid in catalog\n"
    "order with each painting's catalog number under it. Several frames, as in\n"
    "--frame 200,700,1400, put those moments of one showing side by side.\n";

// Each seed is a full playing of the painting, so time and output grow with their number: with the
// three default seeds, 20 paintings are played 60 times and give 60 lines. The level 40 of the
// dark share is also the red line in the curves, so the two have to be changed together.
const char kMeasure[] =
    "Usage: tilbex measure [SOURCE...] [--seeds S,S...] [--size WxH] [--curves PATH]\n"
    "\n"
    "Plays each painting (without SOURCE, every enabled painting of the museum)\n"
    "from its first frame to its end at the given size (default 160x90), once per\n"
    "seed of the random numbers (default 1,5000,29000, whose first numbers fall\n"
    "low, in the middle and high in their ranges), and prints a line per painting and\n"
    "seed: its length in frames and seconds, the share of its frames whose mean\n"
    "level is below 40 of 255, its mean motion (how many levels a channel changes\n"
    "from one frame to the next, on average), and its four largest hues as shares\n"
    "of all pixels of all frames (grey and black are bins of their own).\n"
    "\n"
    "--curves PATH also draws the brightness (white) and motion (orange, 0 to 10\n"
    "levels) of every frame, a panel per painting on one time scale with the later\n"
    "seeds dimmer, the level 40 as a red line, a grey line every 10 seconds and a\n"
    "band of each moment's mean colour under the panel.\n";

// Only the --headless form is carried out in runShow itself; the others are handed on to
// runViewer. The event lines given at the end copy the printf formats in runShow, so a change to
// one needs the same change in the other. That form takes no SOURCE, and its --template wants a
// catalog number, where the windowed show also takes a script file. With --paintings 3 the run
// ends at the tick where a fourth painting would start, and that one gets no start line.
const char kShow[] =
    "Usage: tilbex show [SOURCE] [--fullscreen | --framed] [--size WxH] [--fps]\n"
    "                   [--saver] [--root | --window-id ID | --window] [--template ID]\n"
    "       tilbex show FILE --watch [--size WxH] [--fullscreen] [--seed S]\n"
    "       tilbex show --headless --ticks N [--size WxH] [--fullscreen] [--template ID] [--seed S]\n"
    "                   [--paintings N] [--memory] [--store-walk]\n"
    "\n"
    "Opens the museum in a window and runs the show as the screen saver does: the\n"
    "painting or playlist of the \"TemplateId\" setting (SOURCE, a catalog number\n"
    "or a script file, or --template ID, instead), framed on the wall or on the\n"
    "whole window as \"FullScreen\" says. Neither override is written.\n"
    "  --fullscreen    the canvas fills the window; the window covers the screen\n"
    "                  unless --size is given\n"
    "  --framed        the canvas hangs in its frame on the wall\n"
    "  --size WxH      the window's size (default 1280x720, or the screen's if smaller)\n"
    "  --fps           the frame rate in the window's corner\n"
    "  --saver         a screen saver: covers the screen, and any key, click or\n"
    "                  mouse movement ends it\n"
    "  --root          draws on the root window, or on the window that\n"
    "                  XScreenSaver names in XSCREENSAVER_WINDOW\n"
    "  --window-id ID  draws into an existing X window (decimal or 0x hexadecimal)\n"
    "  --window        a window of its own, even where XScreenSaver names one\n"
    "  --seed S        the random generator's state, for a repeatable layout\n"
    "  --ticks N       ends after N ticks of the timer\n"
    "  --print-layout  prints the window, canvas, frame and caption places at each\n"
    "                  repaint, and the frame rate at the end\n"
    "Keys: Escape or q quits, n the next painting (a single painting starts\n"
    "again), f framed or full screen, space pauses, F11 the whole screen.\n"
    "XScreenSaver runs it as 'tilbex --root' (its settings page: tilbex.xml),\n"
    "its settings tool's preview as 'tilbex --root --window-id ID': the window id\n"
    "wins. Options may have one dash (-root, -window-id ID, -window, -fps, -no-fps)\n"
    "and come in any order; of -root and -window the last counts. The options other\n"
    "hacks share (-install, -visual ID, -delay N, ...) are ignored with a note on\n"
    "the error stream; -display NAME chooses the X display; any other option with\n"
    "one dash is refused with this usage and exit status 1. A window handed over\n"
    "that is smaller than its screen is a preview: the painting fills it. SIGTERM\n"
    "and SIGINT end the show at once, also while a painting compiles, and it exits\n"
    "by that signal.\n"
    "\n"
    "With --watch, FILE is compiled again each time it is saved: write a painting\n"
    "in a text editor of your own and watch it paint, as in the script editor of\n"
    "the Windows screen saver. The canvas fills the window with the frame counter\n"
    "in its corner. While the saved text does not compile, the last painting that\n"
    "did plays on and the error, worded as 'tilbex check' words it, slides in over\n"
    "the canvas's top edge until the file compiles again. Each compilation prints\n"
    "'FILE: ok' or 'FILE: ' and the error. Saving by rename is followed, and a\n"
    "file that is missing for a moment or still being written is waited for; one\n"
    "that stays away for a second is named in the strip. Keys: r compiles again,\n"
    "Home starts the painting over, space pauses, q quits.\n"
    "\n"
    "With --headless, runs the show's timer loop without a window, as fast as it\n"
    "can, for N ticks in a window of the given size (default 1024x768), and\n"
    "prints one line per event:\n"
    "  tick T: start CATALOG \"TITLE\" canvas L,T,R,B\n"
    "  tick T: stop\n"
    "  tick T: end after N paintings\n"
    "--fullscreen and --template override the stored settings for this run\n"
    "without writing them. A walk of the collection goes on after the painting\n"
    "shown last (\"LastWalked\") and leaves that setting as it was; --store-walk\n"
    "stores the walk as a watched show does, as it goes, and ends on the last\n"
    "painting that started. (Other commands never move the walk.)\n"
    "--paintings ends the run when painting N + 1 would start. --memory adds the\n"
    "resident memory of the process to every start line (\"resident K KB\") and\n"
    "prints it once more when the show has ended (\"end: resident K KB\").\n";

// The three places for the player stand in the order in which PlayerPage::defaultPath tries them:
// the variable if it is not empty, the installed page if it can be read, then the web build's. The
// editor's address is put in only where the page has a mark for it; PlayerPage::fill leaves a page
// without that mark as it is and still succeeds.
const char kExport[] =
    "Usage: tilbex export SOURCE --out PAGE.html [--player PLAYER] [--editor URL]\n"
    "\n"
    "Writes one self-contained HTML file that plays the painting in any current\n"
    "browser, offline, with its title, derivation and notes: the web build's\n"
    "player (build/web/site/player.html, with the WebAssembly module inlined)\n"
    "with the script put in. The painting must compile.\n"
    "  --player PLAYER  the player page to use (default: $TILBEX_PLAYER, else\n"
    "                   share/tilbex/player.html of the installed tool, else the\n"
    "                   web build's beside this tool's build)\n"
    "  --editor URL     the web address of a museum's page (its web build,\n"
    "                   served): the player then offers \"Open in the editor\",\n"
    "                   the painting in that museum's editor\n";

// One text serves all the subcommands, because usageText compares the whole name: "gallery" finds
// it, "gallery serve" would not. An error in a subcommand must therefore also be reported under
// "gallery" for the printed hint to lead here.
const char kGallery[] =
    "Usage: tilbex gallery serve --data DIR [--port N] [--bind ADDR] [OPTIONS]\n"
    "       tilbex gallery list --data DIR\n"
    "       tilbex gallery hide ID | show ID | remove ID --data DIR\n"
    "       tilbex gallery backup FILE --data DIR\n"
    "       tilbex gallery form SCRIPT\n"
    "\n"
    "serve runs a gallery: paintings posted to /contribute (the form the screen\n"
    "saver's Expose and the web editor's Publish send) are checked in a worker\n"
    "process and kept in DIR/gallery.db (DIR is made if missing); / is the\n"
    "gallery, /p/ID a painting in the web player, /p/ID.tbs its script,\n"
    "/feed.atom and /paintings.json the newest, /museum/ the web museum.\n"
    "Default 127.0.0.1:8080; --port 0 takes a free port. The first line on the\n"
    "standard output gives the address. SIGTERM or SIGINT finish the requests\n"
    "under way and stop it.\n"
    "  --posts-per-minute N  posts one address may make a minute (default 10; 0 no limit)\n"
    "  --burst N             posts one address may make at once (default 10)\n"
    "  --checks N            checks running at once (default 2)\n"
    "  --queue N             posts that may wait for a check (default 16; then 503)\n"
    "  --check-seconds S     processor seconds a check may take (default 10)\n"
    "  --client-seconds S    a client silent this long is dropped (default 10)\n"
    "  --max-store-mb M      the store's most size (default 1024; then 507)\n"
    "  --player FILE         the web player page (default: the web build's)\n"
    "  --site DIR            the web museum's folder (default: the player's)\n"
    "\n"
    "list prints every painting (hidden ones too): ID, date, shown or hidden,\n"
    "title and derivation. hide takes a painting off every page and address,\n"
    "show puts it back, remove deletes it. backup writes a consistent copy of\n"
    "the store to FILE, also while the server runs. form prints the exact body\n"
    "the screen saver's Expose posts for SCRIPT (with a fixed date).\n";
// The words walk and random, with their numbers 0 and 1, repeat findTemplate, and framed and
// fullscreen are the two words runSettings accepts. Titles are matched without case for ASCII
// letters only. Status 1 also covers a change that was written but read back as something else.
const char kSettings[] =
    "Usage: tilbex settings [--painting ID|TITLE] [--presentation framed|fullscreen]\n"
    "       tilbex settings --xscreensaver\n"
    "\n"
    "Prints the settings the show uses ('tilbex show', 'tilbex --root' under\n"
    "XScreenSaver), after changing those given:\n"
    "  --painting ID|TITLE  the painting or playlist shown (\"TemplateId\"): a\n"
    "                       catalog number, a title (case aside), walk (0, the\n"
    "                       whole collection in turn) or random (1)\n"
    "  --presentation P     framed, on the wall, or fullscreen (\"FullScreen\")\n"
    "  --xscreensaver       prints XScreenSaver's settings page for the hack,\n"
    "                       listing every painting and playlist of this museum\n"
    "Exit status 1 for a painting that is not in the museum, or a change that\n"
    "could not be stored.\n";

}  // namespace

std::string versionText() {
    char text[160];
    // The size given to snprintf keeps a long product name inside the buffer: the text is cut
    // after 159 characters and still ends in a zero.
    std::snprintf(text, sizeof text, "tilbex %d.%d.%d.%d\n%s\n", TILBEX_VERSION_MAJOR, TILBEX_VERSION_MINOR,
                  TILBEX_VERSION_BUILD, TILBEX_VERSION_REVISION, TILBEX_PRODUCT_NAME);
    // The return makes a std::string from the local array, so the caller does not hold a pointer
    // into this call's stack.
    return text;
}

// Looks the name up by exact comparison, case included, and returns a copy of the text. The empty
// name stands for the tool itself and gives the list of commands.
std::string usageText(const std::string& command) {
    if (command.empty()) return kOverview;
    if (command == "gallery") return kGallery;
    if (command == "check") return kCheck;
    if (command == "render") return kRender;
    if (command == "frames") return kFrames;
    if (command == "list") return kList;
    if (command == "sheet") return kSheet;
    if (command == "measure") return kMeasure;
    if (command == "show") return kShow;
    if (command == "export") return kExport;
    if (command == "settings") return kSettings;
    // An empty result is the sign for an unknown command. Each known name gives a text that is not
    // empty, so a caller can tell the two apart by that alone.
    return std::string();
}

// For a command line that cannot be carried out as it was typed; failure is for one that was
// understood but did not succeed. The name is passed without the tool's own, as in
// usageError("render", ...), and may be empty when no command was recognised.
int usageError(const std::string& command, const std::string& message) {
    // The message goes in through %s because it can repeat the user's own words: a path like
    // frame%05d.png would otherwise be read as a format.
    std::fprintf(stderr, "tilbex: %s\n", message.c_str());
    // Only the hint is printed and not the whole help, so the message above it stays in sight.
    if (command.empty()) std::fprintf(stderr, "Run 'tilbex --help' for the commands.\n");
    else std::fprintf(stderr, "Run 'tilbex %s --help' for its options.\n", command.c_str());
    return kExitUsage;
}

// Prints to the error stream, which keeps the message out of a picture or page that goes to the
// standard output. It gives no hint at the help, since the options were right. The returned status
// has to be passed on by the caller; nothing here ends the program, so a command must release what
// it holds, such as the museum, by itself.
int failure(const std::string& message) {
    std::fprintf(stderr, "tilbex: %s\n", message.c_str());
    return kExitFailed;
}
