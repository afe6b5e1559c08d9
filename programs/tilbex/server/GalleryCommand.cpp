// tilbex gallery serve|list|hide|show|remove|backup|form ...
#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontend/Arguments.h"
#include "gallery/GalleryPages.h"
#include "gallery/HtmlText.h"
#include "gallery/PaintingStore.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/PlayerPage.h"
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/server/GalleryServer.h"
#include "programs/tilbex/server/GalleryWorker.h"
#include "settings/ProductInfo.h"
#include "ui/FormData.h"
#include "ui/UploadForm.h"

namespace {

// Leaves `id` untouched when it answers false, which it does for zero and for whatever
// parseUnsigned refuses. The number passes through 32 bits, so an id above 4294967295 cannot be
// named on the command line.
bool parseId(const std::string& text, int64_t& id) {
    uint32_t n = 0;
    if (!Arguments::parseUnsigned(text, n) || n == 0) return false;
    id = n;
    return true;
}

// Turns the options into a GalleryServeOptions and stays in serveGallery until the server ends;
// its answer is the exit status. Nothing is opened or bound before every option has been accepted.
int serve(const std::vector<std::string>& words) {
    Arguments args(words, {"data", "port", "bind", "posts-per-minute", "burst", "checks", "queue", "max-store-mb",
                           "player", "site", "check-seconds", "client-seconds"},
                   {});
    GalleryServeOptions o;
    uint32_t perMinute = 0, maxMb = 0;
    args.number("port", o.port, 8080);
    args.number("posts-per-minute", perMinute, 10);
    args.number("burst", o.limits.postBurst, 10);
    uint32_t checks = 0, queue = 0;
    args.number("checks", checks, 2, 1);
    args.number("queue", queue, 16);
    args.number("max-store-mb", maxMb, 1024);
    args.number("check-seconds", o.worker.cpuSeconds, 10, 1);
    args.number("client-seconds", o.readSeconds, 10, 1);
    // One test after the last number covers all the readings above, so none of their values is
    // used when one of them was wrong.
    if (!args.ok()) return usageError("gallery", args.error());
    if (!args.has("data")) return usageError("gallery", "gallery serve needs --data DIR");
    // The port is held in 32 bits and serveGallery later narrows it to int, so its range has to be
    // settled here. 0 passes.
    if (o.port > 65535) return usageError("gallery", "--port must be 0 to 65535");
    if (!args.positional().empty()) return usageError("gallery", "gallery serve takes only options");
    o.data = args.value("data");
    o.bind = args.value("bind", "127.0.0.1");
    // 0 posts a minute: no limit.
    if (perMinute == 0) o.limits.postBurst = 0;
    else o.limits.secondsPerPost = 60.0 / perMinute;
    o.limits.checksAtOnce = checks;
    o.limits.checksWaiting = queue;
    // Widened before the shift: 4096 MB shifted by 20 would already overflow 32 bits. The default
    // 1024 gives 1073741824 bytes.
    o.maxStoreBytes = uint64_t(maxMb) << 20;
    // Twice the processor's seconds, so 10 gives 20. A worker that waits instead of computing uses
    // no processor time, and only this limit ends it.
    o.worker.wallSeconds = o.worker.cpuSeconds * 2;
    o.player = args.value("player", PlayerPage::defaultPath());
    // The web museum is looked for beside the player page unless --site names it:
    // "web/player.html" gives "web", and a bare "player.html" gives an empty string, which becomes
    // "." below.
    std::string site = o.player.substr(0, o.player.rfind('/') == std::string::npos ? 0 : o.player.rfind('/'));
    o.site = args.value("site", site.empty() ? "." : site);
    return serveGallery(o);
}

// Works on the store file directly, without asking a running server. Every action but list takes
// exactly one word: a file for backup, a painting's number for the others.
int administer(const std::string& action, const std::vector<std::string>& words) {
    Arguments args(words, {"data"}, {});
    if (!args.ok()) return usageError("gallery", args.error());
    if (!args.has("data")) return usageError("gallery", "gallery " + action + " needs --data DIR");
    const bool takesOne = action != "list";
    if (args.positional().size() != (takesOne ? 1u : 0u))
        return usageError("gallery", "gallery " + action + (takesOne ? " needs one " : " takes no ") +
                                         (action == "backup" ? "FILE" : "ID"));
    PaintingStore store;
    std::string error;
    const std::string path = args.value("data") + "/gallery.db";
    {
        // Opening for reading makes no file, whereas serveGallery relies on store.open() to start
        // a store in a folder it has just made. Without this test a mistyped --data could leave a
        // new, empty store behind instead of an error.
        std::ifstream exists(path);
        if (!exists) return failure(path + ": no gallery store here");
    }
    if (!store.open(path, error)) return failure(error);
    if (action == "list") {
        // Titles are visitors' text: no control character of theirs reaches the terminal.
        for (const StoredPainting& p : store.all())
            std::printf("%lld\t%s\t%s\t%s\t%s\n", (long long)p.id, GalleryPages::dateText(p.received).c_str(),
                        p.hidden ? "hidden" : "shown", HtmlText::clean(p.title).c_str(),
                        HtmlText::clean(p.derivation).c_str());
        return kExitOk;
    }
    // The count was checked above, so there is a first word here; list, which has none, has
    // already returned.
    const std::string& word = args.positional()[0];
    if (action == "backup") {
        if (!store.backup(word, error)) return failure(error);
        return kExitOk;
    }
    int64_t id = 0;
    if (!parseId(word, id)) return usageError("gallery", "'" + word + "' is not a painting's number");
    // Only hide, show and remove come this far. Hide and show share one call: the comparison gives
    // true for hide and false for show.
    const bool done = action == "remove" ? store.remove(id) : store.setHidden(id, action == "hide");
    if (!done) return failure("the gallery has no painting " + word);
    return kExitOk;
}

// The exact body the Windows module's Expose posts for a script, with this
// build's product facts and a fixed date: for testing a gallery.
int printForm(const std::vector<std::string>& words) {
    if (words.size() != 1) return usageError("gallery", "gallery form needs one script FILE");
    std::ifstream in(words[0], std::ios::binary);
    if (!in) return failure(words[0] + ": cannot read the script");
    std::ostringstream text;
    // The file is read as bytes and unchanged, but it goes to fill() as a C string, so the form
    // gets nothing past a zero byte.
    text << in.rdbuf();
    FormData form(UploadForm::kCapacity);
    const CalendarTime now = {2027, 1, 3, 10, 20, 30};
    if (!UploadForm::fill(form, ProductInfo::instance(), now, text.str().c_str()))
        return failure(words[0] + ": too large for the form of 30000 characters");
    // Written by length and with no newline added, so that the output can be posted as it stands.
    std::fwrite(form.text(), 1, form.length(), stdout);
    return kExitOk;
}

}  // namespace

int runGallery(const std::vector<std::string>& words) {
    if (words.empty()) return usageError("gallery", "gallery needs an action: serve, list, hide, show, remove or backup");
    const std::string& action = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (action == "serve") return serve(rest);
    // WorkerCheck::check starts this program with exactly the words "gallery worker", so the name
    // here and the one there must change together. Further words are ignored, and the script comes
    // on the standard input.
    if (action == "worker") return runGalleryWorker();
    if (action == "form") return printForm(rest);
    // administer() takes a name it does not test for as show, so a new action needs its own branch
    // there before it is added to this list.
    if (action == "list" || action == "hide" || action == "show" || action == "remove" || action == "backup")
        return administer(action, rest);
    return usageError("gallery", "unknown gallery action '" + action + "'");
}
