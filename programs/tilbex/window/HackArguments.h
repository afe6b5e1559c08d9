#pragma once
#include <string>
#include <vector>

// The command lines XScreenSaver and its settings tool run hacks with, made
// into the show's own options. Hacks take X toolkit options with one dash or
// two ("-root", "--window-id 0x..."), in any order; of "-root" and "-window"
// and of "-fps" and "-no-fps" the last one counts, and "-window-id" wins over
// both of the first pair (the settings tool's preview adds it to the saved
// "--root" command). Options that the other hacks share and the museum has no
// use for ("-install", "-visual ID", "-delay N", ...) are dropped with a note
// for the error stream, so that no setting of the daemon stops the show.
// Any other option with one dash is refused, as XScreenSaver's own hacks
// refuse it ("-v" is no request for a museum window).
struct HackArguments {
    std::vector<std::string> words;  // for ViewerOptions::parse, in the show's own form
    std::vector<std::string> notes;  // one line for each option dropped
    std::string display;             // the value of "-display", if given
    std::string error;               // the first unknown option with one dash, worded; empty when none

    // `words` are the words after "show", or a hack's whole command line.
    static HackArguments translate(const std::vector<std::string>& words);
};
