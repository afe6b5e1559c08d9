#include "programs/tilbex/window/HackArguments.h"

#include <set>

#include "frontend/Arguments.h"

namespace {

// The show's own options that may come with one dash as well.
const std::set<std::string> kValued = {"size", "template", "seed", "ticks", "window-id"};
const std::set<std::string> kSwitches = {"fullscreen", "framed", "saver", "print-layout"};

// Options of XScreenSaver's hacks and of the X toolkit that the museum
// leaves alone: the window, its visual and colours come from whoever made it,
// and the museum's speed is its own.
const std::set<std::string> kSharedSwitches = {"install", "noinstall", "mono", "pair", "sync", "synchronous",
                                               "reverse", "rv", "iconic"};
const std::set<std::string> kSharedValued = {"visual", "delay", "geometry", "xrm", "name", "title", "bg", "fg",
                                             "background", "foreground", "bd", "bw", "speed", "count", "cycles",
                                             "ncolors", "duration"};

bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

HackArguments HackArguments::translate(const std::vector<std::string>& words) {
    HackArguments out;
    enum { Unsaid, Root, Window } where = Unsaid;
    bool fps = false;
    std::vector<std::string> rest;  // after "--": sources only
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            rest.assign(words.begin() + long(i), words.end());
            break;
        }
        if (!isOption(word)) {
            out.words.push_back(word);
            continue;
        }
        bool doubleDash = word[1] == '-';
        std::string name = word.substr(doubleDash ? 2 : 1);
        std::string value;
        bool inlineValue = Arguments::splitValue(name, value);
        // The next word as the option's value, unless it is itself an option.
        auto takeValue = [&]() {
            if (!inlineValue && i + 1 < words.size() && !isOption(words[i + 1])) value = words[++i];
            return value;
        };
        if (name == "root") where = Root;
        else if (name == "window") where = Window;
        else if (name == "fps") fps = true;
        else if (name == "no-fps") fps = false;
        else if (name == "display") {
            out.display = takeValue();
        } else if (kValued.count(name)) {
            // The parser says when the value is missing.
            out.words.push_back("--" + name);
            if (inlineValue) out.words.push_back(value);
            else if (i + 1 < words.size()) out.words.push_back(words[++i]);
        } else if (kSwitches.count(name)) {
            out.words.push_back(inlineValue ? "--" + name + "=" + value : "--" + name);
        } else if (kSharedSwitches.count(name)) {
            out.notes.push_back("ignoring " + word + " (an option of other XScreenSaver hacks)");
        } else if (kSharedValued.count(name)) {
            std::string given = takeValue();
            out.notes.push_back("ignoring " + word + (inlineValue || given.empty() ? "" : " " + given) +
                                " (an option of other XScreenSaver hacks)");
        } else if (!doubleDash) {
            if (out.error.empty()) out.error = "unrecognised option '" + word + "'";
        } else {
            out.words.push_back(word);  // the parser words the error
        }
    }
    // In front: an option left without its value at the end stays so.
    std::vector<std::string> front;
    if (where == Root) front.push_back("--root");
    if (where == Window) front.push_back("--window");
    if (fps) front.push_back("--fps");
    out.words.insert(out.words.begin(), front.begin(), front.end());
    out.words.insert(out.words.end(), rest.begin(), rest.end());
    return out;
}
