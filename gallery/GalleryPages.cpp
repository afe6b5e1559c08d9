/*
 * Builds the gallery's HTML pages, Atom feed and JSON listing as strings; it reads no store and
 * sends nothing. The HTML pages open with `head`, which escapes the title and adds the inline
 * style, and close with `kFoot`. Titles and derivations can hold any character, so they pass
 * through `escape` on their way into HTML or XML and through `HtmlText::json` into JSON. Links are
 * built from painting numbers, and those in the feed start with the base address the caller gives.
 */
#include "gallery/GalleryPages.h"

#include <ctime>

#include "gallery/HtmlText.h"

using HtmlText::escape;

namespace GalleryPages {

// A content security policy that fits the markup below: inline styles for `kStyle` and the
// `--preview` attribute, images and the player's frame from the gallery itself. Scripts fall under
// `default-src 'none'`, so a page sent with it can run none.
const char kPolicy[] =
    "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; frame-src 'self'; base-uri 'none'; "
    "form-action 'none'";
// Names no `'self'` source: a page under this policy must carry its scripts, data and images
// inline or as data: and blob: addresses, and cannot fetch from the gallery.
const char kPlayerPolicy[] =
    "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval' blob:; worker-src blob:; "
    "style-src 'unsafe-inline'; img-src data: blob:; connect-src data: blob:; base-uri 'none'; form-action 'none'";

namespace {

const char kStyle[] =
    "<style>body{font:14px/1.4 sans-serif;background:#15151b;color:#e8e4dc;margin:0;padding:12px}"
    "a{color:#9cc3ff}h1{font-size:18px;margin:0 0 8px}.grid{display:flex;flex-wrap:wrap;gap:12px}"
    ".card{width:160px}.card img{width:160px;height:120px;background:#000;display:block}"
    // The animated preview is the thumbnail's hover image: a background the
    // browser fetches only when it is shown, so the listing stays light.
    ".card a.moving{display:block;width:160px;height:120px;background:#000 no-repeat}"
    ".card a.moving:hover{background-image:var(--preview)}.card a.moving:hover img{visibility:hidden}"
    ".meta{color:#a9a49a;font-size:12px}.error{color:#ffb0a0;white-space:pre-wrap}"
    "iframe{border:0;width:100%;height:80vh;background:#1b1b1b}</style>";

std::string head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>" +
           escape(title) + "</title>" + kStyle + "</head><body>";
}

const char kFoot[] = "</body></html>\n";

// For pages and feed; the JSON listing gives an empty title as it is.
std::string titleOf(const StoredPainting& p) { return p.title.empty() ? "Untitled" : p.title; }

// The answer pages are read in a box of 300 x 200 pixels, and some browsers
// put their own page in place of an error answer shorter than 512 bytes:
// every answer says in a comment that it is the gallery's.
const char kSmallNote[] =
    "<!-- The answer of a gallery of the Museum of Tilbex to a painting sent to it. It is kept short so that it "
    "fits the small window the screen saver's editor opens for it. -->";

}  // namespace

namespace {

// `gmtime_r` fills the caller's own structure, so calls on several threads do not share a result.
// The formatted text must fit in 39 characters and a NUL; the two formats used here need about 20.
std::string utc(int64_t seconds, const char* format) {
    std::time_t t = std::time_t(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[40];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

}  // namespace

std::string dateText(int64_t seconds) { return utc(seconds, "%Y-%m-%d %H:%M UTC"); }

std::string rfc3339(int64_t seconds) { return utc(seconds, "%Y-%m-%dT%H:%M:%SZ"); }

// Writes the script as base64 in the alphabet that needs no escaping in an address, without "=" at
// the end. It stands after the "#", a part browsers do not send to the server. "Abc" is 0x416263,
// cut into 16, 22, 9 and 35, which gives "QWJj".
std::string editorLink(const std::string& script) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out = "/museum/#script=";
    size_t i = 0;
    for (; i + 2 < script.size(); i += 3) {
        // The cast to `uint8_t` comes first because `char` may be signed: a byte above 127 would
        // otherwise fill the higher bits with ones. The sum stays below 2^24, so `v >> 18` needs
        // no mask.
        const uint32_t v = uint32_t(uint8_t(script[i])) << 16 | uint32_t(uint8_t(script[i + 1])) << 8 |
                           uint8_t(script[i + 2]);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    // One byte left over gives two digits and two bytes give three, the missing bits being zero:
    // "A" becomes "QQ".
    if (i < script.size()) {
        uint32_t v = uint32_t(uint8_t(script[i])) << 16;
        if (i + 1 < script.size()) v |= uint32_t(uint8_t(script[i + 1])) << 8;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        if (i + 1 < script.size()) out += digits[(v >> 6) & 63];
    }
    return out;
}

// `already` changes the wording alone. The link opens a new window, since the answer itself may be
// shown in a very small one.
std::string thanks(const StoredPainting& p, const std::string& address, bool already) {
    return head("Thank you") + kSmallNote + "<h1>Thank you!</h1><p>\"" + escape(titleOf(p)) + "\" " +
           (already ? "is already in the gallery" : "is in the gallery now") + ", at</p><p><a href=\"" +
           escape(address) + "\" target=\"_blank\">" + escape(address) + "</a></p>" + kFoot;
}

std::string refusal(const std::string& heading, const std::string& message) {
    // The "error" class is styled `pre-wrap`, so line breaks in the message stay visible.
    return head(heading) + kSmallNote + "<h1>" + escape(heading) + "</h1><p class=\"error\">" + escape(message) +
           "</p>" + kFoot;
}

std::string gallery(const std::vector<StoredPainting>& paintings, int64_t page, int64_t pages) {
    std::string out = head("The visitors' wing") +
                      "<h1>The visitors' wing of the Museum of Tilbex</h1>"
                      "<p class=\"meta\">Paintings sent by visitors, newest first. "
                      "<a href=\"/feed.atom\">Feed</a> · <a href=\"/paintings.json\">Listing</a> · "
                      "<a href=\"/museum/\">The museum</a></p><div class=\"grid\">";
    if (paintings.empty()) out += "<p>No painting yet.</p>";
    for (const StoredPainting& p : paintings) {
        const std::string id = std::to_string(p.id);
        // The class and the property are set together, and only with a preview: the hover rule
        // hides the thumbnail, which would otherwise leave a black box.
        const std::string moving =
            p.hasPreview ? " class=\"moving\" style=\"--preview:url(/p/" + id + ".gif)\"" : std::string();
        out += "<div class=\"card\"><a href=\"/p/" + id + "\"" + moving + "><img src=\"/p/" + id +
               ".png\" alt=\"\" width=\"160\" height=\"120\"></a><div><a href=\"/p/" + id + "\">" +
               escape(titleOf(p)) + "</a></div>";
        if (!p.derivation.empty()) out += "<div class=\"meta\">" + escape(p.derivation) + "</div>";
        out += "<div class=\"meta\">" + dateText(p.received) + "</div></div>";
    }
    out += "</div><p>";
    // Page 1 is the newest, so "Newer" counts down. On a single page neither link appears.
    if (page > 1) out += "<a rel=\"prev\" href=\"/?page=" + std::to_string(page - 1) + "\">Newer</a> ";
    if (page < pages) out += "<a rel=\"next\" href=\"/?page=" + std::to_string(page + 1) + "\">Older</a>";
    return out + "</p>" + kFoot;
}

// With the player, the painting runs in a frame of its own page; without it, a still or animated
// picture stands in, under a heading and derivation written here.
std::string painting(const StoredPainting& p, bool withPlayer) {
    const std::string id = std::to_string(p.id);
    // The player shows the title and derivation itself, above the painting.
    std::string out = head(titleOf(p));
    if (!withPlayer) out += "<h1>" + escape(titleOf(p)) + "</h1>";
    if (!withPlayer && !p.derivation.empty()) out += "<p class=\"meta\">" + escape(p.derivation) + "</p>";
    if (withPlayer)
        out += "<iframe id=\"player\" title=\"The painting\" src=\"/p/" + id + "/play\"></iframe>";
    else
        out += "<p><img src=\"/p/" + id + (p.hasPreview ? ".gif" : ".png") +
               "\" alt=\"\" width=\"160\" height=\"120\"></p>";
    // The editor link holds the whole script, so the page grows by four characters for each three
    // bytes of it.
    out += "<p class=\"meta\">Number " + id + ", received " + dateText(p.received) + ". <a href=\"/p/" + id +
           ".tbs\" download>The script</a> · <a href=\"" + escape(editorLink(p.script)) +
           "\">Open in the editor</a> · <a href=\"/\">The gallery</a></p>";
    return out + kFoot;
}

std::string notFound() {
    return head("Not here") + "<h1>Not here</h1><p>There is no such page or painting in this gallery. "
                              "<a href=\"/\">The gallery</a></p>" + kFoot;
}

std::string atom(const std::vector<StoredPainting>& paintings, const std::string& base) {
    // Takes the first painting as the latest, so the list must come newest first. Atom requires an
    // update time even for an empty feed, which gets 1970-01-01T00:00:00Z.
    const std::string updated = paintings.empty() ? rfc3339(0) : rfc3339(paintings.front().received);
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">"
                      "<title>The visitors' wing of the Museum of Tilbex</title><id>" +
                      escape(base) + "/</id><link href=\"" + escape(base) + "/\"/><link rel=\"self\" href=\"" +
                      escape(base) + "/feed.atom\"/><updated>" + updated + "</updated>";
    for (const StoredPainting& p : paintings) {
        // The address is also the entry's id, by which feed readers recognise it: under another
        // `base`, old entries look new. `base` comes without a slash at its end.
        const std::string address = base + "/p/" + std::to_string(p.id);
        out += "<entry><title>" + escape(titleOf(p)) + "</title><id>" + escape(address) + "</id><link href=\"" +
               escape(address) + "\"/><updated>" + rfc3339(p.received) + "</updated><author><name>" +
               escape(p.derivation.empty() ? "a visitor" : p.derivation) + "</name></author></entry>";
    }
    return out + "</feed>\n";
}

std::string json(const std::vector<StoredPainting>& paintings, int64_t total) {
    // `total` is written as given, not counted from the list, so the list may be one part of a
    // larger number.
    std::string out = "{\"total\":" + std::to_string(total) + ",\"paintings\":[";
    for (size_t i = 0; i < paintings.size(); ++i) {
        const StoredPainting& p = paintings[i];
        const std::string id = std::to_string(p.id);
        // The comma goes before each entry but the first. The `std::string` is needed because two
        // C strings cannot be joined with "+".
        out += std::string(i ? "," : "") + "{\"id\":" + id + ",\"title\":\"" + HtmlText::json(p.title) +
               "\",\"derivation\":\"" + HtmlText::json(p.derivation) + "\",\"catalog\":" +
               std::to_string(p.catalog) + ",\"received\":\"" + rfc3339(p.received) + "\",\"page\":\"/p/" + id +
               "\",\"script\":\"/p/" + id + ".tbs\",\"thumbnail\":\"/p/" + id + ".png\"" +
               (p.hasPreview ? ",\"preview\":\"/p/" + id + ".gif\"" : "") + "}";
    }
    return out + "]}\n";
}

}  // namespace GalleryPages
