/*
 * Keeps one catalog as a vector sorted by number, so lookups are binary searches and positions
 * follow number order. The first `instance` call builds it in a fixed order: the prelude, whose
 * pointer each script painting receives, then the collection's pieces, the playlists and the
 * user's painting. When two entries share a number the earlier one stays, so that order also
 * decides who wins. Script paths are worked out on demand and remembered until their source is set
 * again.
 */
#include "collection/Museum.h"

#include <algorithm>
#include <cstring>

#include "collection/CollectionDigest.h"
#include "collection/RandomTemplate.h"
#include "collection/ScriptFile.h"
#include "collection/ScriptResource.h"
#include "collection/WalkTemplate.h"
#include "script/Level1Template.h"

namespace {

Museum* gMuseum = nullptr;

// A path computed once from its source.
struct KnownPath {
    Museum::PathSource source = nullptr;
    bool known = false;
    bool found = false;
    std::string path;

    // A failed search is remembered like a successful one, and an empty path counts as a failure.
    // The pointer leads into `path`, so it holds only until a `set` is followed by another `get`.
    const char* get(Museum::PathSource fallback) {
        if (!known) {
            path.clear();
            Museum::PathSource from = source ? source : fallback;
            found = from && from(path) && !path.empty();
            known = true;
        }
        return found ? path.c_str() : nullptr;
    }
    void set(Museum::PathSource s) {
        source = s;
        known = false;
    }
};

KnownPath gUserPath;
KnownPath gFormerPath;
Museum::PathSource gPlatformUserPath = nullptr;

const char kSeparator[] = "#---";

}  // namespace

Museum* Museum::instance() {
    if (!gMuseum) {
        // The pointer is stored before `build` runs, so an `instance` call made during building
        // gets this object instead of starting a second one.
        gMuseum = new Museum();
        gMuseum->build();
    }
    return gMuseum;
}

void Museum::release() {
    delete gMuseum;
    gMuseum = nullptr;
}

const char* Museum::userScriptPath() { return gUserPath.get(gPlatformUserPath); }

void Museum::setUserScriptPathSource(PathSource source) { gUserPath.set(source); }

void Museum::setPlatformUserScriptPathSource(PathSource source) {
    gPlatformUserPath = source;
    gUserPath.known = false;
}

const char* Museum::formerScriptPath() { return gFormerPath.get(nullptr); }

void Museum::setFormerScriptPathSource(PathSource source) { gFormerPath.set(source); }

ScriptFile::Problem Museum::readUserScript(std::string& text) {
    text.clear();
    ScriptFile::Problem problem = ScriptFile::Problem::Missing;
    if (const char* path = userScriptPath()) problem = ScriptFile::read(path, text);
    // Only a missing file leads to the former place; a file that is unreadable or too large keeps
    // its own problem, so an old copy never hides it.
    if (problem == ScriptFile::Problem::Missing) {
        if (const char* former = formerScriptPath()) problem = ScriptFile::read(former, text);
    }
    return problem;
}

// For "ab#---c" the search from index 1 finds the separator at 2, giving "ab"; the next search
// starts behind that "#", finds nothing, and the rest, "#---c", is the last piece.
std::vector<std::string> Museum::splitCollection(const char* text) {
    std::vector<std::string> pieces;
    if (!text) return pieces;
    const char* p = text;
    size_t remaining = std::strlen(text);
    while (remaining > 1) {
        // The search starts one character on, so a separator at p belongs to
        // the piece that starts there.
        const char* next = std::strstr(p + 1, kSeparator);
        size_t length = next ? size_t(next - p) : remaining;
        pieces.emplace_back(p, length);
        remaining -= length;
        if (!next) break;
        p = next;
    }
    return pieces;
}

Museum::Museum() = default;

Museum::~Museum() {
    // The templates go before the prelude because the script paintings were given a plain pointer
    // to it.
    clear();
    prelude_.reset();
}

void Museum::build() {
    ScriptResource preludeText(ScriptResource::kPrelude);
    prelude_ = std::make_unique<Level1Template>(preludeText.text() ? preludeText.text() : "", nullptr);

    {
        ScriptResource collection(ScriptResource::kCollection);
        if (collection.text()) {
            // A collection that is not the one built with the program is not shown at all.
            if (collectionDigest(collection.text()) != expectedCollectionDigest()) return;
            for (const std::string& piece : splitCollection(collection.text()))
                add(new Level1Template(piece.c_str(), prelude_.get()));
        }
    }

    add(new WalkTemplate(this));
    add(new RandomTemplate(this));

    std::string text;
    // Coming last, a user's painting whose number is already in the catalog is dropped by `add`.
    if (readUserScript(text) == ScriptFile::Problem::None && !text.empty())
        add(new Level1Template(text.c_str(), prelude_.get()));
}

uint32_t Museum::count() const { return uint32_t(catalog_.size()); }

bool Museum::add(Template* entry) {
    if (!entry) return false;
    // Ownership is taken first, so a refused duplicate is destroyed on return and the caller must
    // not use its pointer afterwards.
    std::unique_ptr<Template> owned(entry);
    uint32_t number = entry->catalogNumber();
    auto it = std::lower_bound(catalog_.begin(), catalog_.end(), number,
                               [](const auto& e, uint32_t n) { return e.first < n; });
    if (it != catalog_.end() && it->first == number) return false;  // the first one wins
    catalog_.emplace(it, number, std::move(owned));
    return true;
}

void Museum::remove(uint32_t catalogNumber) {
    auto it = std::lower_bound(catalog_.begin(), catalog_.end(), catalogNumber,
                               [](const auto& e, uint32_t n) { return e.first < n; });
    if (it != catalog_.end() && it->first == catalogNumber) catalog_.erase(it);
}

void Museum::clear() {
    // Resetting one by one guarantees destruction in catalog order, which the vector's own `clear`
    // does not promise.
    for (auto& entry : catalog_) entry.second.reset();
    catalog_.clear();
}

Template* Museum::find(uint32_t catalogNumber) const {
    auto it = std::lower_bound(catalog_.begin(), catalog_.end(), catalogNumber,
                               [](const auto& e, uint32_t n) { return e.first < n; });
    return it != catalog_.end() && it->first == catalogNumber ? it->second.get() : nullptr;
}

Template* Museum::at(uint32_t position) const {
    return position < catalog_.size() ? catalog_[position].second.get() : nullptr;
}
