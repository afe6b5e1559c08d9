#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gallery/PaintingStore.h"

// The gallery's pages, feed and listing. Every text a visitor wrote goes
// through HtmlText; addresses are built from numbers only.
namespace GalleryPages {

// The policy of the gallery's own pages: nothing but their own pictures,
// inline style and the player in a frame of the same site.
extern const char kPolicy[];
// The player page's: its inline module and script, its worker made from a blob.
extern const char kPlayerPolicy[];

// The answers that fit the module's 300 x 200 browser box.
std::string thanks(const StoredPainting& painting, const std::string& address, bool already);
std::string refusal(const std::string& heading, const std::string& message);

// The gallery, page `page` (from 1) of `pages`, of the paintings given.
std::string gallery(const std::vector<StoredPainting>& paintings, int64_t page, int64_t pages);
// A painting's page; `withPlayer` when the player can be served.
std::string painting(const StoredPainting& painting, bool withPlayer);
std::string notFound();

// Atom feed of the newest paintings; `base` is "http://host" without a final "/".
std::string atom(const std::vector<StoredPainting>& paintings, const std::string& base);
// {"paintings":[{"id":..,"title":..,...}], "total": N}
std::string json(const std::vector<StoredPainting>& paintings, int64_t total);

// "2027-01-03 10:18 UTC" and the RFC 3339 form.
std::string dateText(int64_t seconds);
std::string rfc3339(int64_t seconds);
// The editor's address for a script: the web museum with the script in its fragment.
std::string editorLink(const std::string& script);

}  // namespace GalleryPages
