#include "programs/tilbex/window/ViewerOptions.h"

#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"

bool ViewerOptions::parse(const std::vector<std::string>& words, const char* screenSaverWindow, std::string& error) {
    Arguments args(words, {"size", "template", "seed", "ticks", "window-id"},
                   {"fullscreen", "framed", "fps", "saver", "root", "window", "print-layout", "watch"});
    args.number("seed", seed, 0);
    args.number("ticks", ticks, 0, 1);
    if (args.has("size")) args.size("size", width, height, "1280x720");
    if (!args.ok()) {
        error = args.error();
        return false;
    }
    seeded = args.has("seed");
    sizeGiven = args.has("size");
    fps = args.has("fps");
    saver = args.has("saver");
    printLayout = args.has("print-layout");
    watch = args.has("watch");

    if (args.positional().size() > 1) {
        error = "show takes at most one SOURCE";
        return false;
    }
    if (!args.positional().empty()) source = args.positional()[0];
    if (args.has("template")) {
        uint32_t number = 0;
        if (!PaintingSource::parseCatalogNumber(args.value("template"), number)) {
            error = "--template wants a catalog number (got '" + args.value("template") + "')";
            return false;
        }
        if (!source.empty()) {
            error = "give either a SOURCE or --template, not both";
            return false;
        }
        source = args.value("template");
    }

    if (args.has("fullscreen") && args.has("framed")) {
        error = "--fullscreen and --framed exclude each other";
        return false;
    }
    if (args.has("fullscreen")) presentation = 1;
    if (args.has("framed")) presentation = 0;

    // The window id wins over --root, as with XScreenSaver's own hacks: its
    // settings tool runs the preview as the saved command with --window-id added.
    bool root = args.has("root") && !args.has("window-id");
    bool ownWindow = args.has("window");
    std::string idText;
    const char* idName = "--window-id";
    if (args.has("window-id")) {
        idText = args.value("window-id");
    } else if (screenSaverWindow && *screenSaverWindow && (root || (!saver && !sizeGiven && !ownWindow))) {
        // XScreenSaver runs its hacks with the window to draw on in the
        // environment; it stands for the root window.
        idText = screenSaverWindow;
        idName = "XSCREENSAVER_WINDOW";
    }
    if (!idText.empty()) {
        uint32_t id = 0;
        // XScreenSaver writes the id in hexadecimal, with or without 0x.
        bool ok = Arguments::parseUnsigned(idText, id);
        if (!ok && idName[0] != '-') ok = Arguments::parseUnsigned("0x" + idText, id);
        if (!ok || id == 0) {
            error = std::string(idName) + " wants a window id, decimal or 0x hexadecimal (got '" + idText + "')";
            return false;
        }
        window = Window::Foreign;
        windowId = id;
    } else if (root) {
        window = Window::Root;
    } else if (saver || (presentation == 1 && !sizeGiven && !ownWindow)) {
        window = Window::Covering;
    }

    bool borrowed = window == Window::Foreign || window == Window::Root;
    if (borrowed && sizeGiven) {
        error = "--size does not go with --root or --window-id: the window has its own size";
        return false;
    }
    if (borrowed && saver) {
        error = "--saver opens a window of its own; with --root or --window-id whoever owns the window ends the show";
        return false;
    }
    return true;
}
