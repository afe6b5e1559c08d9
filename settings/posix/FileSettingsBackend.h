#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "settings/SettingsBackend.h"

// The settings of each product in one text file of a per-user folder
// (see SettingsFile for its form). A change is written to a temporary file
// in the same folder, flushed to disk and renamed over the old file, under
// an exclusive lock on a lock file beside it: a crash or a full disk leaves
// the old file whole, and two processes changing values at once both keep
// their change. Reading takes no lock: a file is always replaced whole.
// The parsed file is kept while the file holds the same bytes, so reading a
// value costs a read of the file, not a parse. A change that would make the
// file larger than the limit is refused. Temporary files that a killed
// writer left beside the file are removed by the next writer.
class FileSettingsBackend : public SettingsBackend {
public:
    // Files larger than this are not ours: they read as unreadable and are never replaced.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // An empty folder means there is no store: every key fails to open.
    explicit FileSettingsBackend(std::string folder);

    // The user's folder: $TILBEX_HOME if set, else $XDG_CONFIG_HOME/tilbex,
    // else ~/.config/tilbex; empty when none of them can be had.
    static std::string defaultFolder();

    const std::string& folder() const { return folder_; }
    // The file of a product, or empty when the identifier cannot name a file
    // (empty, ".", "..", or holding a slash, a backslash or a control character).
    std::string keyPath(const char* productId) const;

    std::unique_ptr<SettingsKey> openKey(const char* productId) override;
    std::string problem() const override;

    // Temporary files older than this are a dead writer's and are removed.
    static constexpr int kStaleSeconds = 60;

    // The parsed file last read or written, shared by the keys of this store.
    struct Parsed;

private:
    friend class FileSettingsKey;
    void setProblem(const std::string& problem);

    std::string folder_;
    std::shared_ptr<Parsed> parsed_;
    mutable std::mutex mutex_;  // the parsed file and the problem, for keys on other threads
    std::string problem_;
};
