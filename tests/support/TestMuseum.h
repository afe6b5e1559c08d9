#pragma once
#include <map>
#include <string>

#include "collection/CollectionDigest.h"
#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"
#include "tests/support/TempFolder.h"

// Puts the museum, the settings and the user's painting of a test in a
// temporary folder of its own, with script texts of the test's choosing.
// Without texts the museum holds the two playlists only.
class TestMuseum {
public:
    TestMuseum() : settings_(folder_.path()) {
        texts().clear();
        userPath() = folder_.file("MyScript.tbs");
        ScriptResource::setFinder(&find);
        Museum::setUserScriptPathSource(&path);
        ProductInfo::setSource(nullptr);
        SettingsStore::setBackend(&settings_);
        resetExpectedCollectionDigest();
        Museum::release();
    }
    ~TestMuseum() {
        Museum::release();
        ScriptResource::setFinder(nullptr);
        Museum::setUserScriptPathSource(nullptr);
        SettingsStore::setBackend(nullptr);
        resetExpectedCollectionDigest();
        texts().clear();
    }
    TestMuseum(const TestMuseum&) = delete;
    TestMuseum& operator=(const TestMuseum&) = delete;

    // A text for resource 1, 2 or 3. The collection's digest is declared
    // as the expected one unless `matching` is false.
    void setText(uint32_t name, const std::string& text, bool matching = true) {
        texts()[name] = text;
        if (name == ScriptResource::kCollection && matching) setExpectedCollectionDigest(collectionDigest(text.c_str()));
    }
    void writeUserScript(const std::string& text) { writeWholeFile(userPath(), text); }
    const std::string& folder() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }

    static std::string& userPath() {
        static std::string p;
        return p;
    }

private:
    static std::map<uint32_t, std::string>& texts() {
        static std::map<uint32_t, std::string> t;
        return t;
    }
    static bool find(uint32_t name, const unsigned char*& bytes, size_t& size) {
        auto it = texts().find(name);
        if (it == texts().end()) return false;
        bytes = reinterpret_cast<const unsigned char*>(it->second.data());
        size = it->second.size();
        return true;
    }
    static bool path(std::string& out) {
        out = userPath();
        return !out.empty();
    }

    TempFolder folder_;
    FileSettingsBackend settings_;
};

// A painting script with the given passport and one short fill.
inline std::string paintingScript(const std::string& catalog, const std::string& title, const std::string& extra = "") {
    return "catalog# " + catalog + "\r\ntitle " + title + "\r\n" + extra + "paint 1\r\n  color red\r\nend\r\n";
}
