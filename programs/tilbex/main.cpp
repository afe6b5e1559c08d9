// tilbex: check and render painting scripts, and look at the museum, from
// the command line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "collection/UserScriptNotice.h"
#include "collection/posix/PosixBackends.h"
#include "frontend/SettingsOverlay.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/Usage.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileReplacement.h"

namespace {

// Whether `typed` is `word` with at most two letters changed, added, left
// out or swapped (a typing slip, not another option).
bool nearlyIs(const std::string& typed, const std::string& word) {
    const size_t n = typed.size(), m = word.size();
    if (n > m + 2 || m > n + 2) return false;
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
    for (size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (typed[i - 1] != word[j - 1])});
            if (i > 1 && j > 1 && typed[i - 1] == word[j - 2] && typed[i - 2] == word[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m] <= 2;
}

// Settings that cannot be kept are said once: the run goes on with defaults.
void sayUnsaved(const std::string& problem) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "tilbex: settings are not kept: %s\n", problem.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    installPosixBackends();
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
    // "--verison" is a slip at the tool's own options, not a show's.
    if (!help && command.compare(0, 2, "--") == 0 && command.size() > 2) {
        std::string name = command.substr(2, command.find('=') == std::string::npos ? std::string::npos
                                                                                  : command.find('=') - 2);
        for (const char* own : {"version", "help"})
            if (name != own && nearlyIs(name, own))
                return usageError("", "unknown option '" + command + "' (did you mean --" + own + "?)");
    }
    if (!help && command.size() > 1 && command[0] == '-') command = "show";
    else words.erase(words.begin());
    if (help) {
        std::string text = usageText(words.empty() ? "" : words[0]);
        if (text.empty()) return usageError("", "unknown command '" + words[0] + "'");
        std::fputs(text.c_str(), stdout);
        return kExitOk;
    }
    const ToolCommand* found = findCommand(command);
    if (!found) return usageError("", "unknown command '" + command + "'");
    std::string text = usageText(command);
    for (const std::string& word : words) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") {
            std::fputs(text.c_str(), stdout);
            return kExitOk;
        }
    }
    // The commands that show the museum say once why the user's own
    // painting is not among it.
    if (found->showsMuseum) {
        const std::string notice = userScriptNotice();
        if (!notice.empty()) std::fprintf(stderr, "tilbex: %s\n", notice.c_str());
    }
    if (found->runs == CommandRuns::AsTheShow) return found->run(words);
    // A picture, GIF or film on its way is removed when the run is stopped.
    FileReplacement::removeOnSignals();
    // Only a show that a person watches moves the walk through the
    // collection: a picture or film of the walk reads "LastWalked" as stored
    // and keeps what the walk writes for the run.
    SettingsOverlay walk(SettingsStore::backend());
    walk.hold("LastWalked");
    SettingsStore::setBackend(&walk);
    int status = found->run(words);
    SettingsStore::setBackend(nullptr);
    return status;
}
