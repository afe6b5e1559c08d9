#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

// One painting of the gallery as the store keeps it.
struct StoredPainting {
    int64_t id = 0;
    std::string title;
    std::string derivation;
    uint32_t catalog = 0;
    std::string cid;
    std::string version;
    std::string clientdate;
    std::string postdate;
    int64_t received = 0;  // seconds since 1970, UTC
    bool hidden = false;
    bool hasPreview = false;  // an animated preview is stored
    std::string script;     // filled by find() only
    std::string thumbnail;  // PNG; filled by thumbnail() only
    std::string preview;    // animated GIF, empty for none; filled by preview() only
};

// The gallery's paintings in one SQLite file (DIR/gallery.db), in WAL mode
// with every commit synced (synchronous=FULL): an answered add is on disk.
// Safe to use from several threads; the admin commands open the same file
// while a server runs (each waits up to 5 s for the other's write).
class PaintingStore {
public:
    enum class AddResult { Added, Duplicate, Full, Failed };

    PaintingStore() = default;
    ~PaintingStore();
    PaintingStore(const PaintingStore&) = delete;
    PaintingStore& operator=(const PaintingStore&) = delete;

    // Opens or creates the file; false with the reason. `maxBytes` 0 is no limit.
    bool open(const std::string& path, std::string& error, uint64_t maxBytes = 0);
    void close();

    // Stores the painting unless a painting of the same script is there:
    // `painting.id` is then the stored one's (even if hidden, so that a
    // hidden text cannot come back under a new number).
    AddResult add(StoredPainting& painting);

    // The number of the painting of this script, hidden or not; 0 when none.
    int64_t idOf(const std::string& script);

    // Visible paintings newest first, `count` from `offset`; and how many there are.
    std::vector<StoredPainting> newest(int64_t offset, int64_t count);
    int64_t visibleCount();
    // Every painting, hidden ones too, oldest first (for the admin's list).
    std::vector<StoredPainting> all();

    // A visible painting with its script; false when there is none (or it is
    // hidden, unless `evenHidden`).
    bool find(int64_t id, StoredPainting& out, bool evenHidden = false);
    // A visible painting's thumbnail; empty when none.
    std::string thumbnail(int64_t id);
    // A visible painting's animated preview; empty when none (hidden, or a
    // painting stored before previews were made).
    std::string preview(int64_t id);

    // False when there is no such painting.
    bool setHidden(int64_t id, bool hidden);
    bool remove(int64_t id);
    // A consistent copy of the whole store into `path` (written beside it, renamed when whole).
    bool backup(const std::string& path, std::string& error);

    uint64_t sizeBytes();

private:
    bool exec(const char* sql);
    std::string picture(const char* column, int64_t id);
    sqlite3* db_ = nullptr;
    uint64_t maxBytes_ = 0;
    std::mutex mutex_;
};
