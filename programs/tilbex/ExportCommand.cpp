// tilbex export SOURCE --out PAGE.html [--player PLAYER] [--editor URL]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/PlayerPage.h"
#include "programs/tilbex/Usage.h"
#include "script/Level1Template.h"

namespace {

bool readWhole(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Written beside its place and renamed over it, so that a failure leaves no
// half page; `reason` says why it failed (a full disk, a folder that is not
// there).
bool writeWhole(const std::string& path, const std::string& text, std::string& reason) {
    const std::string temp = path + ".part";
    errno = 0;
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        reason = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (!ok) reason = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) ok = false, reason = std::strerror(errno);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false, reason = std::strerror(errno);
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace

int runExport(const std::vector<std::string>& words) {
    Arguments args(words, {"out", "player", "editor"}, {});
    if (!args.ok()) return usageError("export", args.error());
    // The page opens the editor in a browser from a link it makes: only a web
    // address, never a script or a file of the visitor's machine.
    const std::string editor = args.has("editor") ? args.value("editor") : "";
    if (!editor.empty() && editor.compare(0, 7, "http://") != 0 && editor.compare(0, 8, "https://") != 0)
        return usageError("export", "--editor needs the web address (http:// or https://) of a museum's page");
    if (args.positional().size() != 1) return usageError("export", "export needs exactly one SOURCE");
    if (!args.has("out")) return usageError("export", "export needs --out PAGE.html");
    const std::string& name = args.positional()[0];

    PaintingSource source;
    std::string error;
    if (!source.load(name, error)) return failure(error);
    Level1Template* script = source.script();
    if (!script) return failure(name + ": a playlist has no script of its own to export");
    // Only a painting that paints: the page would show nothing else.
    DisplayBuffer probe(Rect{0, 0, 160, 120});
    std::unique_ptr<Pattern> pattern(script->createPattern(probe));
    if (!pattern) return failure(name + ": " + source.failure());

    const std::string playerPath = args.has("player") ? args.value("player") : PlayerPage::defaultPath();
    std::string player, page;
    if (!readWhole(playerPath, player))
        return failure(playerPath + ": cannot read the player page (build it with 'cmake --preset web && "
                       "cmake --build --preset web', or give --player)");
    const char* text = script->source().text();
    if (!PlayerPage::fill(player, text ? text : "", page, editor))
        return failure(playerPath + ": not the player page");
    const std::string out = args.value("out");
    std::string reason;
    if (!writeWhole(out, page, reason)) return failure(out + ": cannot write the page: " + reason);
    return kExitOk;
}
