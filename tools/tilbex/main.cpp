// tilbex: check and render painting scripts, and look at the museum, from
// the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/tilbex/Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (words.empty()) {
        std::fputs(usageText("").c_str(), stderr);
        return kExitUsage;
    }
    std::string command = words[0];
    // XScreenSaver runs its hacks as PROGRAM --root [OPTIONS].
    if (command == "--root" || command.compare(0, 11, "--window-id") == 0) command = "show";
    else words.erase(words.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::string text = usageText(words.empty() ? "" : words[0]);
        if (text.empty()) return usageError("", "unknown command '" + words[0] + "'");
        std::fputs(text.c_str(), stdout);
        return kExitOk;
    }
    std::string text = usageText(command);
    if (text.empty()) return usageError("", "unknown command '" + command + "'");
    for (const std::string& word : words) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") {
            std::fputs(text.c_str(), stdout);
            return kExitOk;
        }
    }
    if (command == "check") return runCheck(words);
    if (command == "render") return runRender(words);
    if (command == "frames") return runFrames(words);
    if (command == "list") return runList(words);
    if (command == "sheet") return runSheet(words);
    if (command == "export") return runExport(words);
    return runShow(words);
}
