// tilbex: check and render painting scripts, and look at the museum, from
// the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/FileReplacement.h"
#include "settings/SettingsStore.h"
#include "tools/tilbex/Commands.h"
#include "tools/tilbex/SettingsOverlay.h"

namespace {

int runCommand(const std::string& command, const std::vector<std::string>& words) {
    if (command == "check") return runCheck(words);
    if (command == "render") return runRender(words);
    if (command == "frames") return runFrames(words);
    if (command == "list") return runList(words);
    if (command == "export") return runExport(words);
    return runSheet(words);
}

}  // namespace

namespace {

// Settings that cannot be kept are said once: the run goes on with defaults.
void sayUnsaved(const std::string& problem) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "tilbex: settings are not kept: %s\n", problem.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    SettingsStore::setProblemReport(&sayUnsaved);
    std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (words.empty()) {
        std::fputs(usageText("").c_str(), stderr);
        return kExitUsage;
    }
    std::string command = words[0];
    if (command == "--version" || command == "-version") {
        std::fputs(versionText().c_str(), stdout);
        return kExitOk;
    }
    bool help = command == "--help" || command == "-help" || command == "-h" || command == "help";
    // XScreenSaver runs its hacks as PROGRAM --root [OPTIONS], its settings
    // tool adds --window-id ID, and its users write -root or -fps: a command
    // line that starts with an option is the show's.
    if (!help && command.size() > 1 && command[0] == '-') command = "show";
    else words.erase(words.begin());
    if (help) {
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
    if (command == "show") return runShow(words);
    // A picture, GIF or film on its way is removed when the run is stopped.
    FileReplacement::removeOnSignals();
    // Only a show that a person watches moves the walk through the
    // collection: a picture or film of the walk reads "LastWalked" as stored
    // and keeps what the walk writes for the run.
    SettingsOverlay walk(SettingsStore::backend());
    walk.hold("LastWalked");
    SettingsStore::setBackend(&walk);
    int status = runCommand(command, words);
    SettingsStore::setBackend(nullptr);
    return status;
}
