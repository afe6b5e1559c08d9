/*
 * Turns each request into a finished response, sorting by path and method into a contribution, a
 * read, or a refusal with status 405. A contribution passes the post limit, a size limit, the form
 * parser, a lookup of known scripts and the compile check before it is stored, with the cheap
 * tests ahead of the costly one. Reads take their data from the store and turn it into pages, a
 * feed, a listing or plain files. The store, the limiter and the gate are shared by all requests,
 * so their state carries over from one request to the next.
 */
#include "gallery/GalleryRoutes.h"

#include "gallery/FormBody.h"
#include "gallery/GalleryPages.h"
#include "gallery/PaintingStore.h"
#include "gallery/ScriptCheck.h"

namespace {

// The policy header is set here, so a response built through page() cannot go out without one;
// only the player's page passes a policy of its own.
HttpResponse page(int status, const std::string& body, const char* policy = GalleryPages::kPolicy) {
    HttpResponse r;
    r.status = status;
    r.body = body;
    r.header("Content-Security-Policy", policy);
    return r;
}

HttpResponse refusal(int status, const std::string& heading, const std::string& message) {
    return page(status, GalleryPages::refusal(heading, message));
}

// A painting's number from the digits of an address: 1 to 2^53, nothing else.
bool parseId(const std::string& text, int64_t& id) {
    // The bound of 15 digits keeps id at or below 999,999,999,999,999, so the sum below cannot
    // overflow int64_t. The rule on a leading zero refuses both 0 and second spellings such as
    // 007, which leaves each painting one number in an address.
    if (text.empty() || text.size() > 15 || text[0] == '0') return false;
    id = 0;
    for (char c : text) {
        // id keeps the digits read so far on this way out, so callers use it only after true.
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    return true;
}

int64_t pageNumber(const std::string& query) {
    // Only a query that starts with page= and holds nothing but a number after it counts: page=3
    // gives 3, while page=3&x=1 and page=0 fall back to 1.
    const std::string key = "page=";
    if (query.compare(0, key.size(), key) != 0) return 1;
    int64_t n = 0;
    return parseId(query.substr(key.size()), n) ? n : 1;
}

std::string base(const HttpRequest& request) {
    return "http://" + (request.host.empty() ? std::string("localhost") : request.host);
}

}  // namespace

GalleryRoutes::GalleryRoutes(PaintingStore& store, ScriptCheck& check, const GalleryLimits& limits,
                             std::function<std::string(const std::string&)> player, std::function<double()> clock,
                             std::function<int64_t()> now)
    : store_(store),
      check_(check),
      limits_(limits),
      posts_(limits.postBurst, limits.secondsPerPost),
      gate_(limits.checksAtOnce, limits.checksWaiting),
      player_(std::move(player)),
      clock_(std::move(clock)),
      now_(std::move(now)) {}

HttpResponse GalleryRoutes::handle(const HttpRequest& request) {
    HttpResponse r;
    if (request.path == "/contribute") {
        if (request.method == "POST") r = contribute(request);
        else {
            r = refusal(405, "Send a painting",
                        "This address takes a painting sent from the editor of the Museum of Tilbex.");
            r.header("Allow", "POST");
        }
    } else if (request.method == "GET" || request.method == "HEAD") {
        r = get(request);
    } else {
        r = refusal(405, "Not allowed", "This address is only read.");
        r.header("Allow", "GET, HEAD");
    }
    r.header("X-Content-Type-Options", "nosniff");
    r.header("Referrer-Policy", "no-referrer");
    return r;
}

HttpResponse GalleryRoutes::contribute(const HttpRequest& request) {
    uint32_t wait = 0;
    // The limit comes first, so a post that is later refused as too large, malformed or not
    // compiling still counts against its sender.
    if (!posts_.allow(request.peer, clock_(), wait)) {
        HttpResponse r = refusal(429, "Not so fast", "This gallery takes a few paintings a minute from one "
                                                     "place. Please send it again in a little while.");
        r.header("Retry-After", std::to_string(wait));
        return r;
    }
    if (request.body.size() > FormBody::kCapacity)
        return refusal(413, "Too large", "The painting is larger than the " + std::to_string(FormBody::kCapacity) +
                                             " characters a gallery takes.");
    Contribution form;
    std::string error;
    if (!FormBody::parse(request.body, form, error))
        return refusal(400, "Not a painting", "The form could not be read: " + error + ".");

    // A text the gallery has is answered with its painting, unchecked: the
    // same script always compiles the same way.
    StoredPainting painting;
    const int64_t known = store_.idOf(form.script);
    if (known > 0) return answer(request, known, true);

    CheckResult result;
    {
        // The pass lives only for this block, so it is given up before the painting is stored.
        CheckGate::Pass pass(gate_);
        if (!pass.entered()) {
            HttpResponse r = refusal(503, "Busy", "The gallery is checking many paintings just now. "
                                                  "Please send it again in a little while.");
            r.header("Retry-After", std::to_string(limits_.busyRetrySeconds));
            return r;
        }
        result = check_.check(form.script);
    }
    if (result.kind != CheckResult::Kind::Compiles) return refusal(422, "Not a painting yet", result.message);

    painting.script = form.script;
    painting.title = result.title;
    painting.derivation = result.derivation;
    painting.catalog = result.catalog;
    painting.thumbnail = result.thumbnail;
    painting.preview = result.preview;
    painting.cid = form.cid;
    painting.version = form.version;
    painting.clientdate = form.clientdate;
    painting.postdate = form.postdate;
    painting.received = now_();
    // Another request may have stored the same script since idOf() looked, because the check ran
    // in between without a lock on the store. add() looks again, and a Duplicate is answered with
    // the number it put into painting.id.
    switch (store_.add(painting)) {
    case PaintingStore::AddResult::Added: return answer(request, painting.id, false);
    case PaintingStore::AddResult::Duplicate: return answer(request, painting.id, true);
    case PaintingStore::AddResult::Full:
        return refusal(507, "The gallery is full", "This gallery has no room for more paintings.");
    case PaintingStore::AddResult::Failed: break;
    }
    return refusal(500, "Not kept", "The gallery could not keep the painting. Please send it again later.");
}

HttpResponse GalleryRoutes::answer(const HttpRequest& request, int64_t id, bool already) {
    StoredPainting stored;
    // A hidden painting's text is answered as received, without its address.
    if (!store_.find(id, stored))
        return page(200, GalleryPages::refusal("Thank you", "The gallery has received this painting."));
    return page(200, GalleryPages::thanks(stored, base(request) + "/p/" + std::to_string(id), already));
}

HttpResponse GalleryRoutes::get(const HttpRequest& request) {
    const std::string& path = request.path;
    if (path == "/") {
        const int64_t total = store_.visibleCount();
        // Rounds up, with one empty page for an empty gallery: 49 paintings give (49 + 23) / 24 =
        // 3 pages, 48 give 2.
        const int64_t pages = total ? (total + kPageSize - 1) / kPageSize : 1;
        int64_t number = pageNumber(request.query);
        // A number past the end shows the last page; with 3 pages, page=900 becomes 3 and the
        // offset (3 - 1) * 24 = 48.
        if (number > pages) number = pages;
        return page(200, GalleryPages::gallery(store_.newest((number - 1) * kPageSize, kPageSize), number, pages));
    }
    if (path == "/feed.atom") {
        HttpResponse r = page(200, GalleryPages::atom(store_.newest(0, 50), base(request)));
        r.contentType = "application/atom+xml; charset=utf-8";
        return r;
    }
    if (path == "/paintings.json") {
        HttpResponse r = page(200, GalleryPages::json(store_.newest(0, 1000), store_.visibleCount()));
        r.contentType = "application/json";
        r.header("Access-Control-Allow-Origin", "*");
        return r;
    }
    const std::string prefix = "/p/";
    if (path.compare(0, prefix.size(), prefix) == 0) {
        std::string rest = path.substr(prefix.size());
        std::string kind;
        // Splits off the ending that picks the form of the answer: 12.png becomes id 12 and kind
        // .png. At least one character must stand before the ending, and an unknown ending stays
        // in rest, where parseId() rejects it.
        for (const char* ending : {".tbs", ".png", ".gif", "/play"}) {
            const std::string e = ending;
            if (rest.size() > e.size() && rest.compare(rest.size() - e.size(), e.size(), e) == 0) {
                kind = e;
                rest.resize(rest.size() - e.size());
                break;
            }
        }
        int64_t id = 0;
        StoredPainting p;
        // find() refuses hidden paintings, so this one test covers the page and each file under
        // it. A kind that cannot be served, such as .gif without a preview, falls through to the
        // 404 below.
        if (parseId(rest, id) && store_.find(id, p)) {
            if (kind.empty()) return page(200, GalleryPages::painting(p, bool(player_)));
            if (kind == ".tbs") {
                HttpResponse r = page(200, p.script);
                r.contentType = "text/plain; charset=utf-8";
                r.header("Content-Disposition", "attachment; filename=\"painting-" + std::to_string(id) + ".tbs\"");
                return r;
            }
            if (kind == ".png") {
                HttpResponse r = page(200, store_.thumbnail(id));
                r.contentType = "image/png";
                r.header("Cache-Control", "max-age=3600");
                return r;
            }
            if (kind == ".gif" && p.hasPreview) {
                HttpResponse r = page(200, store_.preview(id));
                r.contentType = "image/gif";
                r.header("Cache-Control", "max-age=3600");
                return r;
            }
            if (kind == "/play" && player_) {
                const std::string filled = player_(p.script);
                if (!filled.empty()) return page(200, filled, GalleryPages::kPlayerPolicy);
            }
        }
    }
    return page(404, GalleryPages::notFound());
}
