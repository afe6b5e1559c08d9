#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collection/Registry.h"
#include "collection/ScriptFile.h"

class Level1Template;
class Template;

// The process-wide catalog of everything that can be shown: the built-in
// collection, the two playlists (0 the whole collection, 1 a random
// painting) and the user's own painting, each under its catalog number; and
// the prelude that every painting is compiled against.
//
// Built on first use; `release` destroys it, and the next `instance` reads
// everything again, the user's file included.
class Museum : public Registry {
public:
    // Where the user's painting lies, or false when there is no such place.
    using PathSource = bool (*)(std::string& path);

    static Museum* instance();
    static void release();

    // The user's painting file "MyScript.tbs", where the editor saves it: in
    // the user's own folder ("%APPDATA%\Tilbex" on Windows, the settings
    // folder elsewhere). Computed once per process; null when there is no
    // such place.
    static const char* userScriptPath();
    // Chooses how that path is found (null: the platform's own) and forgets
    // a path already computed.
    static void setUserScriptPathSource(PathSource source);
    // The platform's own way, installed by the program at start (the
    // settings folder where there is no module folder); without one there
    // is no such place. Forgets a path already computed.
    static void setPlatformUserScriptPathSource(PathSource source);
    // Where older installations kept the user's painting (beside the Windows
    // module), read when the user's own file does not exist; null for none.
    static const char* formerScriptPath();
    static void setFormerScriptPathSource(PathSource source);
    // Reads the user's painting: from `userScriptPath`, or from
    // `formerScriptPath` when the first does not exist. The problem is that
    // of the file read; `Missing` when neither exists (or has no place).
    static ScriptFile::Problem readUserScript(std::string& text);

    // Splits a collection text at its "#---" separators: the first piece is
    // everything before the first separator, every later piece starts with
    // its separator. A text of 0 or 1 characters has no piece.
    static std::vector<std::string> splitCollection(const char* text);

    ~Museum() override;
    Museum(const Museum&) = delete;
    Museum& operator=(const Museum&) = delete;

    uint32_t count() const override;
    bool add(Template* entry) override;
    void remove(uint32_t catalogNumber) override;
    void clear() override;
    Template* find(uint32_t catalogNumber) const override;
    Template* at(uint32_t position) const override;

    // The scope of the predefined constants; not in the catalog.
    Level1Template* prelude() const { return prelude_.get(); }

private:
    Museum();
    void build();

    std::vector<std::pair<uint32_t, std::unique_ptr<Template>>> catalog_;  // by ascending number
    std::unique_ptr<Level1Template> prelude_;
};
